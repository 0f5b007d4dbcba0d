// In a battle, Up, Down and gamepad A aim and fire: the interface takes none of them. Only the
// panels that close a battle (the repair offer, the end panel) take the focus, press and go back.

#include <gtest/gtest.h>

#include <string>

#include "end_panel_fixture.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus_frame.h"

namespace {

using end_panel_fixture::EndPanelBattle;

class BattleFocus : public EndPanelBattle {
 protected:
  void Key(const char* key) {
    SdlInput::HandleKey(key, true);
    game().RunFrames(1);
    SdlInput::HandleKey(key, false);
    game().RunFrames(2);
  }
  static std::string Focused() {
    GameObject* go = FocusFrame::Target();
    return go ? go->name : "";
  }
};

TEST_F(BattleFocus, TheBattleKeepsItsKeysAndItsPanelsTakeTheFocus) {
  SdlInput::ResetBindings();
  Play("Story Field 1");
  EventSystem* events = EventSystem::current();
  ASSERT_NE(events, nullptr);
  EXPECT_FALSE(events->navigating());
  // A button touched before (the pause button) is not pressed again by Enter or gamepad A.
  GameObject* pause = GameObject::Find("Pause");
  ASSERT_NE(pause, nullptr);
  events->SetSelectedGameObject(pause);
  Key("Return");
  SdlInput::HandlePadButton("a", true);
  game().RunFrames(3);
  SdlInput::HandlePadButton("a", false);
  Key("Down");
  EXPECT_FALSE(manager->isPause);
  EXPECT_EQ(Focused(), "");

  // Escape pauses; the pause panel takes the focus, and Escape resumes (once: it stays resumed).
  Key("Escape");
  ASSERT_TRUE(manager->isPause);
  Key("Down");
  EXPECT_EQ(Focused(), "Resume");
  Key("Down");
  EXPECT_EQ(Focused(), "Restart");
  Key("Escape");
  game().RunFrames(3);
  EXPECT_FALSE(manager->isPause);
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(events->navigating());

  // The repair offer: the keys work it; Escape says no thanks once that button shows, and the
  // end panel follows.
  DestroyPlayerTank();
  game().RunSeconds(end_panel_fixture::PANEL_OPENS);
  ASSERT_TRUE(Active(ui->tankRepairPanel));
  EXPECT_TRUE(events->navigating());
  Key("Down");
  // The video offer is the default; without an ad to show, the first shown offer.
  EXPECT_EQ(Focused().rfind("Repair For", 0), 0u) << Focused();
  Key("Escape");
  EXPECT_TRUE(Active(ui->tankRepairPanel)) << "no thanks is not shown yet";
  game().RunSeconds(UIRepairTank::CLOSE_BUTTON_DELAY);
  Key("Escape");
  game().RunSeconds(end_panel_fixture::PANEL_OPENS);
  ASSERT_FALSE(Active(ui->tankRepairPanel));
  ASSERT_TRUE(Active(ui->endGamePanel));
  game().RunSeconds(1);
  EXPECT_EQ(Focused(), "Restart") << "the end panel's default";
  Key("Left");
  EXPECT_EQ(Focused(), "Main Menu");
  // Escape on the end panel leaves for the main menu.
  Key("Escape");
  double start = Time::realtimeExact;
  while (SceneManager::activeSceneName() != "MainMenu" && Time::realtimeExact - start < 15)
    game().RunFrames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
}

}  // namespace
