/*
 * Flies a picture across the overlay and releases its load over the battlefield. Start launches
 * one of two waiting routines, chosen by repairKit, which compare GroundPoint with the player's
 * tank at intervals while Update moves the airplane. ScreenPoint links the two spaces, turning the
 * overlay position into output pixels for both the exit test and the camera. dropping_ tells
 * Update whether a release has begun, and so whether leaving the screen may stop the routines.
 */
#include "battle/hud/airplane.h"

#include "battle/game_manager_cs.h"
#include "battle/hud/air_strike.h"
#include "battle/hud/repair_kit.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

GameObject* PlayerTank() {
  GameManagerCS* manager = GameManagerCS::Instance.get();
  return manager ? manager->selectedTank.get() : nullptr;
}

}  // namespace

void Airplane::Start() {
  // Lay the overlay out for the current output, so the position reads true from the first frame.
  if (Canvas* canvas = GetComponentInParent<Canvas>()) {
    if (Canvas* root = canvas->rootCanvas()) root->Refresh();
  }
  speed = Canvas::ScreenSize().x * SPEED_PER_SCREEN_WIDTH;
  // Behind the rest of the overlay.
  transform()->SetAsFirstSibling();
  if (repairKit)
    StartRoutine(WaitToDropRepairKit());
  else
    StartRoutine(WaitToDropBombs());
}

// Update divides by this value, so a missing canvas or a scale of zero or less counts as 1.
float Airplane::CanvasScale() const {
  Canvas* canvas = GetComponentInParent<Canvas>();
  float s = canvas ? canvas->scaleFactor() : 1;
  return s > 0 ? s : 1;
}

void Airplane::Update() {
  // Speed is in output pixels and the position in canvas units: at 1152 pixels per second and a
  // scale of 2 the airplane moves 576 units per second.
  float step = speed * Time::deltaTime / CanvasScale();
  Vector3 along = transform()->right() * step;
  if (auto* rt = dynamic_cast<RectTransform*>(transform()))
    rt->anchoredPosition += Vector2{along.x, along.y};
  else
    transform()->SetLocalPosition(transform()->localPosition() + along);

  // Leaving: once it has crossed the screen it can no longer drop anything in sight; a string of
  // bombs already falling finishes, the watch stops, and the airplane goes a little later.
  Vector2 screen = ScreenPoint();
  bool onScreen = screen.x >= 0 && screen.x <= Canvas::ScreenSize().x;
  if (onScreen) seen_ = true;
  // Requiring x above 0 limits this to the right edge, and seen_ requires an earlier frame on
  // screen. leaving_ makes the removal get scheduled once.
  if (!onScreen && seen_ && !leaving_ && screen.x > 0) {
    leaving_ = true;
    // Once dropping has begun the routine is left running; seven bombs 0.14 seconds apart need
    // about one second, well within the LEAVE_SECONDS before the airplane is destroyed.
    if (!dropping_) StopAllRoutines();
    Destroy(gameObject(), LEAVE_SECONDS);
  }
}

Vector2 Airplane::ScreenPoint() const {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (rt) rt->SyncChain();
  Vector3 canvasPoint = transform()->position();
  float s = CanvasScale();
  // The overlay's y grows upwards and output pixels grow downwards, hence the flip: y 500 at scale
  // 2 on a screen 1080 high becomes 80.
  return {canvasPoint.x * s, Canvas::ScreenSize().y - canvasPoint.y * s};
}

Vector2 Airplane::GroundPoint() const {
  Camera* cam = Camera::main();
  Vector2 screen = ScreenPoint();
  if (!cam) return screen;
  Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {world.x, world.y};
}

Routine Airplane::WaitToDropRepairKit() {
  while (true) {
    co_await WaitForSeconds(KIT_CHECK_SECONDS);
    GameObject* tank = PlayerTank();
    Vector2 ground = GroundPoint();
    // With the tank at x 10 the kit waits until the ground point passes 11.5. While no tank exists
    // the wait simply goes on, and the tank is looked up afresh at each check because a respawn
    // replaces it.
    if (!tank || ground.x <= tank->transform()->position().x + KIT_AHEAD) continue;
    dropping_ = true;
    Log::Info("Airplane: repair kit dropped, screen width ", Canvas::ScreenSize().x);
    GameObject* kit = Instantiate(repairKitTemplate, Vector3{ground.x, ground.y, 0}, 0);
    if (RepairKit* repair = kit ? kit->GetComponent<RepairKit>() : nullptr)
      repair->healPercent = percent;
    else
      Log::Warning("Airplane: no repair kit template");
    co_return;
  }
}

Routine Airplane::WaitToDropBombs() {
  while (true) {
    co_await WaitForSeconds(BOMB_CHECK_SECONDS);
    GameObject* tank = PlayerTank();
    if (!tank || GroundPoint().x <= tank->transform()->position().x + BOMBS_AHEAD) continue;
    break;
  }
  dropping_ = true;
  for (int i = 0; i < BOMB_COUNT; ++i) {
    // Taken again for each bomb, so the string is spread along the flight path instead of falling
    // on one spot.
    Vector2 ground = GroundPoint();
    GameObject* bomb =
        Instantiate(bombTemplate, Vector3{ground.x, ground.y - BOMB_DROP_BELOW, 0}, BOMB_TURN);
    if (AirStrike* strike = bomb ? bomb->GetComponent<AirStrike>() : nullptr)
      strike->damage = percent;
    else
      Log::Warning("Airplane: no bomb template");
    co_await WaitForSeconds(BOMB_INTERVAL);
  }
}
