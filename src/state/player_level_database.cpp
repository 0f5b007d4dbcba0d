/*
 * Turns the text of the level catalogue into a checked list and tells from that list whether a
 * player has earned the next level. Parse fills a local database and hands it over after the last
 * check, so a fault leaves the caller's one as it was. LevelUpPending finds a level by position
 * and so relies on the numbering that Parse enforces.
 */
#include "state/player_level_database.h"

#include <cstddef>

#include "state/catalogues_reader.h"

using nlohmann::json;
using B = CataloguesBound;

bool PlayerLevel_Database::LevelUpPending(int playerLevel, float experience,
                                          float experienceAdd) const {
  int levels = static_cast<int>(playerLevelsItem.size());
  // The last level is refused along with numbers outside the list: with 3 entries, playerLevel 1
  // and 2 pass, while 0, 3 and 4 do not.
  if (playerLevel < 1 || playerLevel >= levels) return false;
  const PlayerLevelItems& current = playerLevelsItem[static_cast<std::size_t>(playerLevel - 1)];
  return experience + experienceAdd >= static_cast<float>(current.ExpToNextLevel);
}

std::string PlayerLevel_Database::Parse(const std::string& text, const std::string& file,
                                        PlayerLevel_Database* out) {
  CataloguesReader r(file);
  json doc;
  if (!r.ParseDocument(text, &doc)) return r.error();
  PlayerLevel_Database data;
  auto read = [&](const json& e, const std::string& at, std::size_t i) {
    PlayerLevelItems item;
    item.level = r.Int(e, at, "level");
    // The level-up bar divides by it.
    item.ExpToNextLevel = r.Int(e, at, "ExpToNextLevel", B::PositiveAmount());
    if (!r.ok()) return;
    // Lookups go by position (playerLevel - 1), so the label must agree with it.
    if (item.level != static_cast<int>(i) + 1) {
      r.Fail(CataloguesReader::Join(at, "level"), "must be " + std::to_string(i + 1));
    } else if (i > 0 && item.ExpToNextLevel <= data.playerLevelsItem.back().ExpToNextLevel) {
      r.Fail(CataloguesReader::Join(at, "ExpToNextLevel"),
             "must be > " + std::to_string(data.playerLevelsItem.back().ExpToNextLevel) +
                 ", the experience of the level before");
    }
    data.playerLevelsItem.push_back(item);
  };
  r.ForEachEntry(doc, "", "playerLevelsItem", read);
  if (!r.ok()) return r.error();
  *out = std::move(data);
  return {};
}
