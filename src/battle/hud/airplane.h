#pragma once
// The supply airplane of the "Air Strike" and "Repair Kit" boosters: a picture on the battle's
// overlay crossing the screen from left to right. It works out the world point beneath it and,
// once that point is ahead of the player's tank, drops one repair kit or a string of bombs.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

struct Template;

class Airplane : public Component {
 public:
  /// True drops a repair kit, false drops bombs (set before the first frame).
  bool repairKit = false;
  /// The booster's current percent: the kit's heal percentage, or each bomb's damage.
  float percent = 0;
  const Template* repairKitTemplate = nullptr;
  const Template* bombTemplate = nullptr;
  /// Horizontal speed on the overlay, output pixels per second.
  float speed = 0;

  /// Share of the screen width crossed per second.
  static constexpr float SPEED_PER_SCREEN_WIDTH = 0.6f;
  /// The kit falls once the ground point is this far ahead of the tank, world units.
  static constexpr float KIT_AHEAD = 1.5f;
  static constexpr float KIT_CHECK_SECONDS = 0.5f;
  /// The bombs start once the ground point is this far ahead of the tank.
  static constexpr float BOMBS_AHEAD = 2.5f;
  static constexpr float BOMB_CHECK_SECONDS = 0.04f;
  static constexpr int BOMB_COUNT = 7;
  static constexpr float BOMB_INTERVAL = 0.14f;
  /// Bombs appear this far below the ground point, turned this far.
  static constexpr float BOMB_DROP_BELOW = 0.5f;
  static constexpr float BOMB_TURN = 90;
  /// Seconds the airplane lingers after leaving the screen (nothing more drops once it left).
  static constexpr float LEAVE_SECONDS = 3;

  void Start() override;
  void Update() override;

  /// The world point beneath the airplane: its overlay position through the main camera
  /// (x and y only).
  Vector2 GroundPoint() const;

 private:
  Routine WaitToDropRepairKit();
  Routine WaitToDropBombs();
  /// Output pixels (y down) of the airplane's overlay position.
  Vector2 ScreenPoint() const;
  float CanvasScale() const;
  bool seen_ = false;
  bool leaving_ = false;
  bool dropping_ = false;
};
