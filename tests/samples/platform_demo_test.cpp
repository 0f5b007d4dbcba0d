/*
 * Loads the demo scene without a display and drives it through simulated input, widget calls and
 * game time, checking the cart, labels, sound and keyboard focus. Scene tests look objects up by
 * name or component, act, then run frames so that components can respond before the result is
 * read. The PlatformDemoParts tests instead call static helpers directly with small worked
 * numbers. Locale and volume are shared static state, so tests that change them put a known value
 * back.
 */
#include "samples/platform_demo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/music_player.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/art_library.h"
#include "platform/text/localization_settings.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "samples/demo_camera_follow.h"
#include "samples/demo_cart.h"
#include "samples/demo_cart_art.h"
#include "samples/demo_panel_controller.h"
#include "samples/demo_parallax_layer.h"
#include "support/test_game.h"

namespace {

// Returns the first cart in root order, or null when the scene has none, so callers assert before
// using it.
DemoCart* FindCart() {
  for (auto& r : Engine::Get().roots())
    if (auto* c = r->GetComponentInChildren<DemoCart>()) return c;
  return nullptr;
}

// Null covers both a missing object and one without a Text, which lets the caller fail with an
// assertion instead of a crash.
Text* FindLabel(const std::string& objectName) {
  GameObject* go = GameObject::Find(objectName);
  return go ? go->GetComponent<Text>() : nullptr;
}

}  // namespace

TEST(PlatformDemo, RunsHeadlessWithoutErrorsAndTheCartDrivesRightOnItsOwn) {
  // A fixed seed keeps the three-second drive repeatable wherever it depends on the game's random
  // numbers.
  TestGame game{{.seed = 5}};
  std::vector<std::string> problems;
  // Attached before the scene loads, so warnings raised during loading are collected too.
  int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
    if (level >= LogLevel::Warning) problems.push_back(line);
  });
  game.Load("PlatformDemo");
  DemoCart* cart = FindCart();
  ASSERT_NE(cart, nullptr);
  ASSERT_TRUE(cart->hull);
  ASSERT_GE(cart->wheels.size(), 3u);
  float startX = cart->hull->position().x;
  game.RunSeconds(3);
  EXPECT_GT(cart->hull->position().x, startX + 2) << "the cart should roll right unattended";
  // Still upright and on the ground, not tumbling or fallen through.
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(0, cart->hull->rotation())), 35.0f);
  EXPECT_GT(cart->hull->position().y, -8.0f);
  Log::RemoveSink(sink);
  // The streamed message is evaluated only when the check fails, which means problems is not empty
  // and front() is valid.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(PlatformDemo, SwitchingTheLanguageRewritesTheLabels) {
  TestGame game;
  game.Load("PlatformDemo");
  game.RunFrames(3);
  Text* title = FindLabel("Title");
  Text* reset = FindLabel("Reset Label");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(reset, nullptr);
  // English is selected explicitly so that the comparison does not depend on the locale the game
  // started with.
  LocalizationSettings::SetSelectedLocale("en");
  game.RunFrames(1);
  EXPECT_EQ(reset->text, LocalizationSettings::GetLocalizedString("en", "demo", "reset", {}));
  // Copied as a string, because the label's own text is rewritten by the switch.
  std::string english = title->text;
  LocalizationSettings::SetSelectedLocale("ru");
  game.RunFrames(1);
  EXPECT_EQ(reset->text, LocalizationSettings::GetLocalizedString("ru", "demo", "reset", {}));
  EXPECT_NE(title->text, english);
  // The selected locale is static, so it is put back for whatever runs next.
  LocalizationSettings::SetSelectedLocale("en");
}

// Holding Left gives throttle -1. Releasing it gives 0 until autopilotDelay has passed, and then
// the autopilot takes over with 1, to the right.
TEST(PlatformDemo, DriverInputOverridesTheAutopilot) {
  TestGame game;
  game.Load("PlatformDemo");
  DemoCart* cart = FindCart();
  ASSERT_NE(cart, nullptr);
  game.Press("Left");
  game.RunFrames(2);
  EXPECT_EQ(cart->throttle(), -1);
  // Positive motor speed rolls left.
  for (auto& j : cart->joints) EXPECT_GT(j->motor.motorSpeed, 0);
  game.Release("Left");
  game.RunFrames(2);
  EXPECT_EQ(cart->throttle(), 0) << "just after the driver lets go the cart waits";
  // The extra 0.1 s steps clear of the exact frame on which the delay runs out.
  game.RunSeconds(cart->autopilotDelay + 0.1);
  EXPECT_EQ(cart->throttle(), 1);
}

TEST(PlatformDemo, FireNeedsTheReloadAndResetPutsTheCartHome) {
  TestGame game;
  game.Load("PlatformDemo");
  DemoCart* cart = FindCart();
  ASSERT_NE(cart, nullptr);
  // A delay of 1e30 s is never reached, so the autopilot cannot use up the reload or move the
  // cart.
  cart->autopilotDelay = 1e30f;  // nobody fires but the test
  game.RunFrames(2);
  ASSERT_TRUE(cart->Fire());
  EXPECT_FALSE(cart->Fire()) << "a second shot at once is still reloading";
  game.RunSeconds(cart->reloadTime + 0.1);
  EXPECT_FLOAT_EQ(cart->reloadProgress(), 1);
  game.RunSeconds(2);
  // No frame runs between the reset and the checks, so ResetCart itself must have moved the hull
  // and cleared its velocity, not a later physics step.
  cart->ResetCart();
  EXPECT_NEAR(cart->hull->position().x, cart->homePosition.x, 1e-3);
  EXPECT_NEAR(cart->hull->position().y, cart->homePosition.y, 1e-3);
  EXPECT_EQ(cart->hull->velocity(), Vector2{});
}

// The anchor is worked out as 2 + (40 - 0) * 0.75 = 32: the layer's own start plus its share of
// the camera's travel.
TEST(PlatformDemoParts, ParallaxBandsTrailTheCameraAndWrap) {
  // A band with parallax 0.75 moves 3 of every 4 units the camera moves.
  EXPECT_FLOAT_EQ(DemoParallaxLayer::AnchorX(40, 0, 2, 0.75f), 32);
  // Copies are 20 wide: a camera 25 units past the anchor is nearest copy 1, 31 past copy 2.
  EXPECT_EQ(DemoParallaxLayer::NearestCopy(57, 32, 20), 1);
  // The distance is divided by the width and rounded to the nearest copy: 31 / 20 = 1.55 gives 2.
  EXPECT_EQ(DemoParallaxLayer::NearestCopy(63, 32, 20), 2);
  // Left of the anchor the index turns negative: (20 - 32) / 20 = -0.6 rounds to -1.
  EXPECT_EQ(DemoParallaxLayer::NearestCopy(20, 32, 20), -1);
  // A zero width has no copies to choose between, so the result is 0 rather than a division by
  // zero.
  EXPECT_EQ(DemoParallaxLayer::NearestCopy(20, 32, 0), 0);
}

TEST(PlatformDemoParts, CameraGapAndTreadScroll) {
  // e^(-3 * 0.5) of the gap is left after half a second at sharpness 3.
  EXPECT_NEAR(DemoCameraFollow::GapLeft(3, 0.5f), 0.22313f, 1e-4);
  // With no time elapsed the whole gap remains, so a zero-length step leaves the camera where it
  // is.
  EXPECT_FLOAT_EQ(DemoCameraFollow::GapLeft(3, 0), 1);
  // 180 deg/s on a 0.5 radius is pi/2 units/s; over 0.1 s with 0.25 tiles that is 0.2 pi tiles.
  EXPECT_NEAR(DemoCart::TreadScroll(180, 0.5f, 0.25f, 0.1f), 0.2f * PI, 1e-5);
  EXPECT_NEAR(DemoCart::TreadScroll(-180, 0.5f, 0.25f, 0.1f), -0.2f * PI, 1e-5);
  // A zero tile size gives no scroll instead of dividing by it.
  EXPECT_EQ(DemoCart::TreadScroll(180, 0.5f, 0, 0.1f), 0);
}

// The real set has five wheels and the fallback four, so the wheel count tells which one was
// returned.
TEST(PlatformDemoParts, CartArtComesFromTheIndexWithAFallback) {
  DemoCartArt a = DemoCartArt::Load(ArtLibrary::root() + "/index.json", "tank04_woodland");
  EXPECT_EQ(a.folder, "tanks/player/tank04_woodland");
  EXPECT_EQ(a.wheels.size(), 5u);
  EXPECT_FLOAT_EQ(a.bodySize.x, 326);
  EXPECT_FLOAT_EQ(a.wheelRadius, 26);

  // The failures below are expected, so they are kept off the console; the capture still receives
  // them for the check on the set's name.
  Log::SetStderr(false);
  LogCapture log;
  DemoCartArt missing = DemoCartArt::Load("/no/such/index.json", "tank04_woodland");
  DemoCartArt unknown = DemoCartArt::Load(ArtLibrary::root() + "/index.json", "tank99");
  Log::SetStderr(true);
  EXPECT_EQ(missing.wheels.size(), 4u);
  EXPECT_EQ(unknown.wheels.size(), 4u);
  EXPECT_TRUE(log.Contains("no set tank99"));
}

TEST(PlatformDemo, KeyboardWalksTheWidgetsAndSubmitUsesTheChosenOne) {
  TestGame game;
  game.Load("PlatformDemo");
  DemoCart* cart = FindCart();
  ASSERT_NE(cart, nullptr);
  cart->autopilotDelay = 1e30f;
  game.RunFrames(2);
  // Honk, then Fire: the second step lands on the Fire button.
  for (int i = 0; i < 2; ++i) {
    // A step needs a fresh press, so the button is released for a frame before the next one.
    // Holding it would not stand for two separate presses.
    game.Press("Booster2");
    game.RunFrames(1);
    game.Release("Booster2");
    game.RunFrames(1);
  }
  ASSERT_NE(EventSystem::current(), nullptr);
  GameObject* chosen = EventSystem::current()->currentSelectedGameObject();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->name, "Fire");
  // Guards the last check: the reload must be full beforehand, or a value below 1 would not prove
  // that Submit fired.
  ASSERT_FLOAT_EQ(cart->reloadProgress(), 1);
  game.Press("Submit");
  game.RunFrames(1);
  game.Release("Submit");
  EXPECT_LT(cart->reloadProgress(), 1) << "Submit on the Fire button fires";
}

TEST(PlatformDemo, WidgetsActOnTheScene) {
  TestGame game;
  game.Load("PlatformDemo");
  game.RunFrames(2);
  auto* music = GameObject::Find("Music")->GetComponent<MusicPlayer>();
  auto* toggle = GameObject::Find("Music Toggle")->GetComponent<Toggle>();
  ASSERT_TRUE(music && toggle);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(music->isPlaying());
  toggle->SetIsOn(false);
  // Switching the toggle off is expected to mute the player, and switching it on to lift the mute.
  EXPECT_TRUE(music->mute);
  toggle->SetIsOn(true);
  EXPECT_FALSE(music->mute);

  // The listener volume is static, so the old value is saved here and restored after the slider
  // check.
  float volume = AudioListener::volume;
  GameObject::Find("Volume Slider")->GetComponent<Slider>()->SetValue(0.25f);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.25f);
  AudioListener::volume = volume;

  auto* dd = GameObject::Find("Language Dropdown")->GetComponent<Dropdown>();
  dd->SetValue(1);
  EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "ru");
  // Chosen through the settings and not the dropdown, and read back without running a frame, so
  // the widget must update as part of the change.
  LocalizationSettings::SetSelectedLocale(0);
  EXPECT_EQ(dd->value(), 0) << "the dropdown follows a language chosen elsewhere";
}

// -1 means that nothing is focused: stepping forward gives 0 and stepping back gives 6, the last
// of 7. Plain wrapping of -1 - 1 would give 5, so that start needs its own case. With a count of 0
// the result is -1.
TEST(PlatformDemoParts, FocusStepsWrapRound) {
  struct Case {
    int current, delta, count, expected;
  } cases[] = {{-1, 1, 7, 0}, {-1, -1, 7, 6}, {0, 1, 7, 1}, {6, 1, 7, 0},
               {0, -1, 7, 6}, {3, -1, 7, 2},  {2, 1, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(DemoPanelController::StepFocus(c.current, c.delta, c.count), c.expected)
        << c.current << " + " << c.delta << " of " << c.count;
}
