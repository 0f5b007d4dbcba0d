// Feeds arbitrary bytes to the save reader: the binary unwrapping, then the record text read
// over a full authored player. Whatever the input, reading must not crash, and a record it
// accepts must hold sane values and read back the same from its own text.
//
// The first byte picks the path: even = the bytes are a save file, odd = the rest is record
// text (reaches the JSON reader without having to discover the framing first).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "state/booster_database.h"
#include "state/game_state.h"
#include "state/record_json.h"
#include "state/save_files.h"

namespace {

struct Start {
  Game_Database game;
  Levels_Database levels;
  Start() {
    game.version = "1.0.0";
    game.coins = 500;
    game.diamonds = 20;
    const char* boosters[] = {BoosterNames::SHIELD, BoosterNames::REPAIR_KIT,
                              BoosterNames::FAST_RELOAD, BoosterNames::POWER_INCREASE,
                              BoosterNames::AIR_STRIKE};
    for (int i = 0; i < 10; ++i) {
      TankItem t;
      t.name = "Tank " + std::to_string(i + 1);
      t.isOpened = t.isPurchased = i == 0;
      for (auto* b : boosters) t.tankBoosters.push_back({b, false, 0});
      game.tankItems.push_back(t);
    }
    const char* names[] = {"Field", "Desert", "Forest", "Jungle", "Mountain"};
    for (int l = 0; l < 5; ++l) {
      levels.locations.push_back({names[l], l == 0});
      for (int n = 0; n < 10; ++n)
        levels.LevelsOf(l)->push_back({names[l], l == 0 && n == 0, false, 0});
    }
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Amount(float v) {
  return std::isfinite(v) && v >= 0;
}

void CheckGame(const Game_Database& g, const Game_Database& start) {
  Check(Amount(g.coins) && Amount(g.diamonds) && Amount(g.experience) && Amount(g.experienceAdd));
  Check(g.playerLevel >= 1 && g.smallLootBoxCount >= 0 && g.mediumLootBoxCount >= 0 &&
        g.largeLootBoxCount >= 0 && g.boosterTrain >= 0 && g.boosterTrain <= 2);
  Check(g.tankItems.size() == start.tankItems.size());
  Check(g.selectedTank >= 0 && g.selectedTank < static_cast<int>(g.tankItems.size()));
  for (size_t i = 0; i < g.tankItems.size(); ++i) {
    const TankItem& t = g.tankItems[i];
    Check(t.selectedBooster.size() == static_cast<size_t>(TankItem::BOOSTER_CELLS));
    Check(t.tankBoosters.size() == start.tankItems[i].tankBoosters.size());
    Check(t.unlockPower >= 0 && t.unlockEngine >= 0 && t.unlockArmor >= 0);
    for (auto& b : t.tankBoosters) Check(b.upgradeLVL >= 0);
  }
}

void CheckLevels(const Levels_Database& l, const Levels_Database& start) {
  Check(l.locations.size() == start.locations.size());
  for (int loc = 0; loc < Levels_Database::LOCATION_COUNT; ++loc) {
    Check(l.LevelsOf(loc)->size() == start.LevelsOf(loc)->size());
    for (auto& lv : *l.LevelsOf(loc)) Check(lv.stars >= 0 && lv.stars <= 3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Start start;
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string text;
  if (data[0] % 2 == 0) {
    auto unwrapped = SaveFiles::Unwrap(input);
    if (!unwrapped) return 0;
    Check(SaveFiles::Unwrap(SaveFiles::Wrap(*unwrapped)) == unwrapped);
    text = std::move(*unwrapped);
  } else {
    text.assign(input);
  }

  Game_Database g = start.game;
  std::string error;
  if (RecordJson::Apply(text, start.game, &g, &error)) {
    CheckGame(g, start.game);
    Game_Database again = start.game;
    Check(RecordJson::Apply(RecordJson::ToText(g), start.game, &again, &error));
    Check(again.SameStoredFields(g));
  } else {
    Check(g.SameStoredFields(start.game));  // a refused text changes nothing
  }

  Levels_Database l = start.levels;
  if (RecordJson::Apply(text, start.levels, &l, &error)) {
    CheckLevels(l, start.levels);
    Levels_Database again = start.levels;
    Check(RecordJson::Apply(RecordJson::ToText(l), start.levels, &again, &error));
    Check(again.SameStoredFields(l));
  } else {
    Check(l.SameStoredFields(start.levels));
  }
  return 0;
}
