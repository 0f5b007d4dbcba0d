/*
 * Follows one battle at a time and keeps the finished ones in a list. Begin must come before
 * Finish, which takes one result per battle; the counters are public and are changed from outside
 * in between. The state dump is given a function rather than a snapshot, so it reports the values
 * of the moment it calls.
 */
#include "state/battle_report.h"

#include "platform/core/state_dump.h"

BattleReport& BattleReport::Shared() {
  static BattleReport report;
  return report;
}

void BattleReport::Begin(const std::string& battleScene) {
  scene = battleScene;
  enemyCount = 0;
  diedEnemyCount = 0;
  coinsEarned = 0;
  bonusCoins = 0;
  experienceEarned = 0;
  result = Result::Running;
  stars = 0;
  finishedThis_ = false;
  // started_ keeps later battles from registering the section again. The captured this stays valid
  // for the shared report because that object is static.
  if (!started_) StateDump::Register(DUMP_SECTION, [this] { return nlohmann::json(ToJson()); });
  started_ = true;
}

bool BattleReport::Finish(Result battleResult, int battleStars) {
  if (!started_ || finishedThis_) return false;
  finishedThis_ = true;
  result = battleResult;
  stars = battleStars;
  finished.push_back({scene, battleResult, battleStars});
  return true;
}

const char* BattleReport::ResultName(Result r) {
  switch (r) {
    case Result::Won:
      return "won";
    case Result::Lost:
      return "lost";
    case Result::Running:
      break;
  }
  return "running";
}

nlohmann::ordered_json BattleReport::ToJson() const {
  nlohmann::ordered_json out;
  out["scene"] = scene;
  out["enemyCount"] = enemyCount;
  out["diedEnemyCount"] = diedEnemyCount;
  out["coinsEarned"] = coinsEarned;
  out["bonusCoins"] = bonusCoins;
  out["experienceEarned"] = experienceEarned;
  out["result"] = ResultName(result);
  out["stars"] = stars;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Finished& f : finished)
    list.push_back({{"scene", f.scene}, {"result", ResultName(f.result)}, {"stars", f.stars}});
  out["finished"] = std::move(list);
  return out;
}

void BattleReport::Clear() {
  // Has to come before the reset, which sets started_ back to false.
  if (started_) StateDump::Unregister(DUMP_SECTION);
  *this = BattleReport{};
}
