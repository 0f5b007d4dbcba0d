// A key the player bound to Fire fires the tank in a battle, and still does on the next start
// of the game.
#include <gtest/gtest.h>

#include "battle/bullet.h"
#include "battle/game_manager_cs.h"
#include "platform/input/control_bindings.h"
#include "platform/input/sdl_input.h"
#include "support/test_game.h"

namespace {

/// Plays Story Field 1 until the tank has settled, then holds the key a moment; the shells fired.
int ShellsFromKey(TestGame& game, const char* key) {
  game.Load("Story Field 1");
  game.RunSeconds(1.5);  // the tank drops in and settles
  EXPECT_NE(GameManagerCS::Instance.get(), nullptr);
  int before = game.Count<Bullet>();
  SdlInput::HandleKey(key, true);
  game.RunSeconds(0.3);
  SdlInput::HandleKey(key, false);
  return game.Count<Bullet>() - before;
}

TEST(ReboundFire, TheBoundKeyFiresAndKeepsFiringAfterARestart) {
  SdlInput::ResetBindings();
  TestGame game{{.seed = 4}};
  EXPECT_EQ(ShellsFromKey(game, "F"), 0) << "F does nothing before it is bound";
  ControlBindings::Bind("Fire", BindingSlot::Key, "F");
  game.RunSeconds(2);  // the gun reloads
  EXPECT_GT(ShellsFromKey(game, "F"), 0);

  // The next start reads the preferences again.
  SdlInput::ResetBindings();
  Runtime::Stop();
  RuntimeConfig cfg;
  cfg.dataDir = game.dataDir();
  cfg.headless = true;
  cfg.seed = 4;
  Runtime::Start(cfg);
  EXPECT_GT(ShellsFromKey(game, "F"), 0);
  EXPECT_EQ(ShellsFromKey(game, "Space"), 0) << "Space gave Fire up";
  SdlInput::ResetBindings();
}

}  // namespace
