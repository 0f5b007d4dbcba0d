#pragma once
// A real battle scene, for the panels that close it: the live records are put back to their
// authored start before and after each test, the battle report is emptied, and helpers end the
// battle the ways the game does (a victory with a given health left, the player's tank
// destroyed) and read the saved player file.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/game_manager_cs.h"
#include "battle/hud/ui_end_game.h"
#include "battle/hud/ui_manager.h"
#include "battle/hud/ui_repair_tank.h"
#include "battle/player_tank_movement.h"
#include "content/content.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/file_store.h"
#include "platform/ui/button.h"
#include "services/applovin_manager.h"
#include "state/battle_report.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"
#include "state/save_files.h"
#include "support/test_game.h"

namespace end_panel_fixture {

/// Counts the raises of an argument-less event while alive.
struct Raises {
  Event<>& event;
  int count = 0;
  explicit Raises(Event<>& e) : event(e) {
    event.Add(this, Event<>::Handler([this] { ++count; }));
  }
  ~Raises() { event.Remove(this); }
  Raises(const Raises&) = delete;
  Raises& operator=(const Raises&) = delete;
};

/// The end panel opens this long after the battle's end (and a little more).
inline constexpr double PANEL_OPENS = UIManager::END_PANEL_DELAY + 0.1;

class EndPanelBattle : public ::testing::Test {
 protected:
  /// The run of the battle being played; every Play starts a fresh one.
  std::unique_ptr<TestGame> run;
  GameManagerCS* manager = nullptr;
  UIManager* ui = nullptr;
  UIEndGame* end = nullptr;
  UIRepairTank* repair = nullptr;

  void SetUp() override {
    // The catalogues and start records, read as the game reads them, for tests that look at
    // them before the first battle.
    ASSERT_EQ(LoadGameData(), "");
    RecordAssets::ResetToAuthored();
    BattleReport::Shared().Clear();
  }
  void TearDown() override {
    run.reset();
    RecordAssets::ResetToAuthored();
    BattleReport::Shared().Clear();
  }

  TestGame& game() { return *run; }

  static Game_Database& Records() { return RecordAssets::Game(); }
  static Levels_Database& Levels() { return RecordAssets::Levels(); }

  /// Starts a fresh run (records at their authored start unless keepRecords, no battle
  /// reported yet), loads a battle and plays its first second.
  void Play(const std::string& scene, bool keepRecords = false) {
    run.reset();
    if (!keepRecords) RecordAssets::ResetToAuthored();
    BattleReport::Shared().Clear();
    run = std::make_unique<TestGame>();
    run->Load(scene);
    run->RunSeconds(1);
    manager = GameManagerCS::Instance.get();
    ASSERT_NE(manager, nullptr);
    ui = nullptr;
    for (auto& root : Engine::Get().roots())
      if (UIManager* u = root->GetComponentInChildren<UIManager>()) ui = u;
    ASSERT_NE(ui, nullptr);
    end = ui->endGamePanel->GetComponent<UIEndGame>();
    repair = ui->tankRepairPanel->GetComponent<UIRepairTank>();
    ASSERT_NE(end, nullptr);
    ASSERT_NE(repair, nullptr);
  }

  /// No enemy is left and the player's tank has this much of its 250 health: the battle is won,
  /// and the end panel is open.
  void Win(float health, float maxHealth = 250) {
    manager->enemyCount = 0;
    manager->playerMaxHealth = maxHealth;
    manager->playerHealth = health;
    GameManagerCS::OnEndGame();
    run->RunSeconds(PANEL_OPENS);
  }

  /// The player's tank is destroyed (its first destruction of the battle when offerRepair).
  void DestroyPlayerTank() {
    auto* movement = manager->selectedTank->GetComponentInChildren<PlayerTankMovement>();
    ASSERT_NE(movement, nullptr);
    movement->Damage(movement->health + 1000);
  }
  /// ... and the end panel is open (the repair offer having been made already).
  void Lose() {
    manager->isPlayerTankRepaired = true;
    DestroyPlayerTank();
    run->RunSeconds(PANEL_OPENS);
  }

  static bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
  template <class T>
  static bool Active(const Ref<T>& c) {
    return c && c->gameObject()->activeInHierarchy();
  }

  /// The player record as it stands in the save file.
  std::optional<nlohmann::json> SavedPlayer() const {
    GameDataManager* saves = GameDataManager::Instance.get();
    if (!saves) return std::nullopt;
    auto bytes = FileStore::ReadAll(saves->GameDataPath());
    if (!bytes) return std::nullopt;
    auto text = SaveFiles::Unwrap(*bytes);
    if (!text) return std::nullopt;
    return nlohmann::json::parse(*text, nullptr, false);
  }

  ApplovinManager& Ads() {
    EXPECT_TRUE(ApplovinManager::instance);
    return *ApplovinManager::instance;
  }
};

}  // namespace end_panel_fixture
