#include "app/campaign_recorder.h"

#include <cmath>
#include <vector>

#include "content/battle_series.h"
#include "menus/hangar_manager.h"
#include "menus/menu_pilot.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "state/battle_report.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

std::unique_ptr<CampaignRecorder>& Active() {
  static std::unique_ptr<CampaignRecorder> recorder;
  return recorder;
}

int LevelsPassed(const Levels_Database& levels) {
  int passed = 0;
  for (int location = 0; location < Levels_Database::LOCATION_COUNT; ++location)
    if (const std::vector<StoryLevel>* list = levels.LevelsOf(location))
      for (const StoryLevel& level : *list) passed += level.passed ? 1 : 0;
  return passed;
}

int LevelsTotal(const Levels_Database& levels) {
  int total = 0;
  for (int location = 0; location < Levels_Database::LOCATION_COUNT; ++location)
    if (const std::vector<StoryLevel>* list = levels.LevelsOf(location))
      total += static_cast<int>(list->size());
  return total;
}

/// Hundredths: a count-up's steps leave float dust on both sides of a flow.
double Hundredths(double v) {
  return std::round(v * 100) / 100;
}

nlohmann::ordered_json Flows(const std::map<std::string, CampaignRecorder::Flow>& flows) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [source, flow] : flows)
    out[source] = {{"earned", Hundredths(flow.earned)}, {"spent", Hundredths(flow.spent)}};
  return out;
}

}  // namespace

CampaignRecorder::Seen CampaignRecorder::Look() {
  const Game_Database& game = RecordAssets::Game();
  Seen seen;
  seen.coins = game.coins;
  seen.diamonds = game.diamonds;
  seen.boxes = {game.smallLootBoxCount, game.mediumLootBoxCount, game.largeLootBoxCount};
  seen.playerLevel = game.playerLevel;
  seen.levelsPassed = LevelsPassed(RecordAssets::Levels());
  return seen;
}

bool CampaignRecorder::Open(const std::string& path, std::string* error) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*file) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  file_ = std::move(file);
  last_ = Look();
  scene_ = SceneManager::activeSceneName();
  battlesSeen_ = BattleReport::Shared().finished.size();
  nextLine_ = Time::realtimeExact + LINE_SECONDS;
  Write(Line("start"));
  return true;
}

void CampaignRecorder::Close() {
  if (!file_) return;
  Account(Look());
  Write(Line("end"));
  file_.reset();
}

std::string CampaignRecorder::Source() const {
  if (BattleSeries::IsBattleScene(SceneManager::activeSceneName())) return "battle";
  if (GlobalManager* global = GlobalManager::Instance.get()) {
    if (global->isLootBoxWindowOpened) return "loot box";
    if (global->isLevelUpWindowOpened) return "level-up";
  }
  if (videoFrame_) return "video";
  if (!named_.empty()) return named_;
  return "other";
}

void CampaignRecorder::Named(const std::string& source) {
  // What changed before the new name belongs to the old one.
  Account(Look());
  named_ = source;
}

void CampaignRecorder::Account(const Seen& now) {
  double dCoins = now.coins - last_.coins, dDiamonds = now.diamonds - last_.diamonds;
  bool boxesChanged = now.boxes != last_.boxes;
  if (dCoins != 0 || dDiamonds != 0 || boxesChanged) {
    std::string source = Source();
    if (dCoins > 0) coins_[source].earned += dCoins;
    if (dCoins < 0) coins_[source].spent -= dCoins;
    if (dDiamonds > 0) diamonds_[source].earned += dDiamonds;
    if (dDiamonds < 0) diamonds_[source].spent -= dDiamonds;
    for (size_t size = 0; size < now.boxes.size(); ++size) {
      int d = now.boxes[size] - last_.boxes[size];
      if (d > 0) boxesGained_[source] += d;
      if (d < 0) boxesOpened_ -= d;
    }
  }
  last_ = now;
  videoFrame_ = false;
}

void CampaignRecorder::AfterLateUpdate() {
  if (!file_) return;
  Account(Look());
  const std::string& scene = SceneManager::activeSceneName();
  if (scene != scene_) {
    scene_ = scene;
    if (BattleSeries::IsBattleScene(scene)) attempting_ = scene;
    Write(Line("scene"));
  }
  const auto& finished = BattleReport::Shared().finished;
  while (battlesSeen_ < finished.size()) {
    const BattleReport::Finished& battle = finished[battlesSeen_++];
    bool won = battle.result == BattleReport::Result::Won;
    (won ? won_ : lost_) += 1;
    lastResult_ = BattleReport::ResultName(battle.result);
    nlohmann::ordered_json line = Line("battle");
    line["battle"] = battle.scene;
    line["result"] = lastResult_;
    line["stars"] = battle.stars;
    Write(line);
  }
  if (Time::realtimeExact >= nextLine_) {
    nextLine_ += LINE_SECONDS;
    Write(Line("tick"));
  }
}

nlohmann::ordered_json CampaignRecorder::Line(const char* event) const {
  const Game_Database& game = RecordAssets::Game();
  int owned = 0;
  for (const TankItem& tank : game.tankItems) owned += tank.isPurchased ? 1 : 0;
  nlohmann::ordered_json line;
  line["t"] = Hundredths(Time::realtimeExact);
  line["event"] = event;
  line["scene"] = SceneManager::activeSceneName();
  line["levelsPassed"] = last_.levelsPassed;
  line["levelsTotal"] = LevelsTotal(RecordAssets::Levels());
  line["playerLevel"] = last_.playerLevel;
  line["coins"] = last_.coins;
  line["diamonds"] = last_.diamonds;
  line["boxes"] = last_.boxes;
  line["tanksOwned"] = owned;
  line["selectedTank"] = game.selectedTank;
  line["coinsBy"] = Flows(coins_);
  line["diamondsBy"] = Flows(diamonds_);
  nlohmann::ordered_json gained = nlohmann::ordered_json::object();
  for (const auto& [source, count] : boxesGained_) gained[source] = count;
  line["boxesGainedBy"] = gained;
  line["boxesOpened"] = boxesOpened_;
  line["won"] = won_;
  line["lost"] = lost_;
  line["attempting"] = attempting_;
  return line;
}

void CampaignRecorder::Write(const nlohmann::ordered_json& line) {
  if (!file_) return;
  *file_ << line.dump() << '\n';
  file_->flush();
}

// The events want an owner to subscribe under; the recorder is it.
CampaignRecorder* ActiveCampaignRecorder() {
  return Active().get();
}

bool StartCampaignRecorder(const std::string& path, std::string* error) {
  StopCampaignRecorder();
  auto recorder = std::make_unique<CampaignRecorder>();
  if (!recorder->Open(path, error)) return false;
  CampaignRecorder* r = recorder.get();
  MenuPilot::OnActing.Add(r, [r](const std::string& source) { r->Named(source); });
  HangarManager::OnRewardedCoins.Add(r, [r] { r->VideoPaid(); });
  HangarManager::OnRewardedDiamonds.Add(r, [r] { r->VideoPaid(); });
  Engine::Get().AddSystem(r);
  Active() = std::move(recorder);
  Log::Info("Campaign log: ", path);
  return true;
}

void StopCampaignRecorder() {
  CampaignRecorder* r = Active().get();
  if (!r) return;
  r->Close();
  MenuPilot::OnActing.Remove(r);
  HangarManager::OnRewardedCoins.Remove(r);
  HangarManager::OnRewardedDiamonds.Remove(r);
  Engine::Get().RemoveSystem(r);
  Active().reset();
}
