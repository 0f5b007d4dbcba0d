/*
 * Changes and compares the player's records in memory. The edits go straight into the record, and
 * of these functions only the two currency subtractions raise an event, after the balance has
 * changed, so a listener reads the reduced value. Both SameStoredFields functions list their
 * members by hand, so a new stored field is ignored until it is added there. LevelsOf is the
 * single mapping from location number to level list, and WinLevel uses its null result both to
 * refuse a bad location and to notice the end of the map.
 */
#include "state/game_state.h"

#include <algorithm>
#include <limits>

std::optional<RecordVersion> RecordVersion::Parse(std::string_view text) {
  RecordVersion v;
  size_t i = 0;
  while (true) {
    // Keeps the write to parts in bounds: the dot after the fourth number of "1.2.3.4.5" leads
    // back here and fails.
    if (v.count == 4) return std::nullopt;
    long long n = 0;
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      n = n * 10 + (text[i] - '0');
      // Tested after every digit, so n stays far below the long long limit however long the text
      // is.
      if (n > std::numeric_limits<int>::max()) return std::nullopt;
      ++i;
    }
    // No digit was read: empty text, a leading dot, "1..2" or a trailing dot as in "1.".
    if (i == start) return std::nullopt;
    v.parts[v.count++] = static_cast<int>(n);
    if (i == text.size()) break;
    if (text[i] != '.') return std::nullopt;
    ++i;
  }
  if (v.count < 2) return std::nullopt;
  return v;
}

void TankItem::PlaceBooster(int cell, const std::string& boosterName) {
  if (cell < 0 || cell >= BOOSTER_CELLS) return;
  if (selectedBooster.size() < static_cast<size_t>(BOOSTER_CELLS))
    selectedBooster.resize(BOOSTER_CELLS);
  // A booster stands in one cell at most: moving it empties the cell it came from.
  if (!boosterName.empty())
    for (auto& c : selectedBooster)
      if (c == boosterName) c.clear();
  // Written after the clearing, so choosing the same cell again keeps the booster. With cells A,
  // B, empty, placing A in cell 2 gives empty, B, A.
  selectedBooster[static_cast<size_t>(cell)] = boosterName;
}

void Game_Database::MinusCoins(int amount) {
  coins -= static_cast<float>(amount);
  OnCoinsChanged();
}

void Game_Database::MinusDisamonds(int amount) {
  diamonds -= static_cast<float>(amount);
  OnEmeraldChanged();
}

bool Game_Database::SameStoredFields(const Game_Database& o) const {
  return version == o.version && adsDesactivate == o.adsDesactivate &&
         selectedTank == o.selectedTank && coins == o.coins && diamonds == o.diamonds &&
         playerLevel == o.playerLevel && experience == o.experience &&
         experienceAdd == o.experienceAdd && smallLootBoxCount == o.smallLootBoxCount &&
         mediumLootBoxCount == o.mediumLootBoxCount && largeLootBoxCount == o.largeLootBoxCount &&
         lootBoxTrained == o.lootBoxTrained && boosterTrain == o.boosterTrain &&
         tankItems == o.tankItems;
}

std::vector<StoryLevel>* Levels_Database::LevelsOf(int location) {
  switch (location) {
    case 0:
      return &fieldLevels;
    case 1:
      return &desertLevels;
    case 2:
      return &forestLevels;
    case 3:
      return &jungleLevels;
    case 4:
      return &mountainLevels;
    default:
      return nullptr;
  }
}

const std::vector<StoryLevel>* Levels_Database::LevelsOf(int location) const {
  // The cast is harmless because the other overload only takes an address, and the result is const
  // again.
  return const_cast<Levels_Database*>(this)->LevelsOf(location);
}

bool Levels_Database::WinLevel(int location, int level, int starsWon) {
  std::vector<StoryLevel>* levels = LevelsOf(location);
  if (!levels || level < 1 || level > static_cast<int>(levels->size())) return false;
  StoryLevel& won = (*levels)[static_cast<size_t>(level - 1)];
  won.passed = true;
  // A replay cannot lower the result: 3 stored and 1 won stays 3.
  won.stars = std::max(won.stars, std::clamp(starsWon, 0, 3));
  // The 1-based number of the won level is also the 0-based index of the next one.
  if (level < static_cast<int>(levels->size())) {
    (*levels)[static_cast<size_t>(level)].opened = true;
    return true;
  }
  // The last level of a location opens the next location and its first level.
  int next = location + 1;
  std::vector<StoryLevel>* nextLevels = LevelsOf(next);
  // After Mountain, next is 5 and has no list; the win itself is already recorded, hence true.
  if (!nextLevels) return true;
  if (next < static_cast<int>(locations.size())) locations[static_cast<size_t>(next)].opened = true;
  if (!nextLevels->empty()) nextLevels->front().opened = true;
  return true;
}

bool Levels_Database::SameStoredFields(const Levels_Database& o) const {
  return arcadeModeOpened == o.arcadeModeOpened && locations == o.locations &&
         fieldLevels == o.fieldLevels && desertLevels == o.desertLevels &&
         forestLevels == o.forestLevels && jungleLevels == o.jungleLevels &&
         mountainLevels == o.mountainLevels;
}

void Params::Reset() {
  adsPlacement_ = 0;
  adReward = false;
  isBackFromGame = false;
  giftBoxCounter = 0;
  isPlayerDead = false;
}
