// The HUD's boosters in a real battle: the shield, the air strike and the repair kit come from
// the shared templates and behave to the end.
#include <gtest/gtest.h>

#include <set>

#include "battle/game_manager_cs.h"
#include "battle/hud/airplane.h"
#include "battle/hud/booster_effect.h"
#include "battle/hud/shield.h"
#include "battle/hud/ui_manager.h"
#include "state/booster_database.h"
#include "state/catalogues.h"
#include "state/record_assets.h"
#include "support/test_game.h"

namespace {
// Searches the live scene root by root, so it finds the HUD only once a battle is loaded; with no
// UIManager under any root it gives null.
UIManager* Hud() {
  for (auto& root : Engine::Get().roots())
    if (auto* hud = root->GetComponentInChildren<UIManager>()) return hud;
  return nullptr;
}

// Reads the timer of the shield's first upgrade level from the catalogue, so the test's wait
// follows the data. Without a shield entry it is 0.
float ShieldTimer() {
  for (const BoosterItem& b : Catalogues::Shared().Booster_DB.boosterItems)
    if (b.name == BoosterNames::SHIELD) return b.upgrade[0].timer;
  return 0;
}
}  // namespace

TEST(BoosterEffects, ShieldShrinksAwayAtItsTimerAndPlanesCarryTheirBooster) {
  TestGame game;
  TankItem& tank =
      RecordAssets::Game().tankItems[static_cast<size_t>(RecordAssets::Game().selectedTank)];
  // The order matters: slot 0 is activated below as the shield and slot 1 as the air strike.
  tank.selectedBooster = {BoosterNames::SHIELD, BoosterNames::AIR_STRIKE, BoosterNames::REPAIR_KIT};
  game.Load("Story Field 1");
  game.RunSeconds(0.5);
  UIManager* hud = Hud();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(GameManagerCS::Instance && GameManagerCS::Instance->selectedTank);

  hud->ActivateBooster(0);
  game.RunFrames(2);
  ASSERT_EQ(game.Count<Shield>(), 1);
  // The extra half second leaves room for the shield to shrink away after its timer has run out.
  game.RunSeconds(ShieldTimer() + 0.5);
  EXPECT_EQ(game.Count<Shield>(), 0) << "the shield goes when its timer ends";

  game.RunSeconds(2.1);  // the cells unlock
  hud->ActivateBooster(1);
  game.RunFrames(1);
  std::vector<Airplane*> planes;
  for (auto& root : Engine::Get().roots())
    for (Airplane* p : root->GetComponentsInChildren<Airplane>()) planes.push_back(p);
  ASSERT_EQ(planes.size(), 1u);
  EXPECT_FALSE(planes[0]->repairKit);
  EXPECT_GT(planes[0]->percent, 0);
  // tank refers to the shared record, which outlives this test, so its slots are emptied again.
  tank.selectedBooster = {"", "", ""};
}

TEST(BoosterEffects, EveryBoosterOfTheCatalogueHasAnEffectOfItsOwn) {
  TestGame game;
  std::set<const BoosterEffect*> effects;
  for (const BoosterItem& b : Catalogues::Shared().Booster_DB.boosterItems) {
    const BoosterEffect* effect = BoosterEffect::Find(b.name);
    EXPECT_NE(effect, nullptr) << b.name;
    // The set keeps one entry per distinct effect, so two boosters sharing an effect would leave
    // it smaller than the list of names.
    effects.insert(effect);
  }
  EXPECT_EQ(effects.size(), BoosterItem::Names().size());
  EXPECT_EQ(BoosterEffect::Find("Laser"), nullptr);
  EXPECT_EQ(BoosterEffect::Find(""), nullptr);
}
