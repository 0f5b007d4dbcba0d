#pragma once
// Keeps the battle camera 6 units ahead of and 0.4 above the player's tank, easing towards it.
// When an enemy is in the fight, the framing moves as little as it must so that both tanks sit
// inside the view and clear of the HUD's corners, widening the view when they cannot. The view is
// never narrower than a 4:3 one: a narrow or portrait window sees more height instead. The battle
// controller hands it each new tank and it stops when told (the tank was destroyed).

#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Transform;
class RectTransform;

class CameraFollow : public Component {
 public:
  Ref<Transform> playerTank;
  /// Easing rate per second.
  float camMoveSpeed = 4;
  /// Areas of the HUD the tanks keep clear of (rectangles on a canvas that spans the view).
  std::vector<Ref<RectTransform>> hudAreas;

  /// Where the camera frames the tank: 6 units ahead, 0.4 above, at z -20.
  static constexpr float OFFSET_X = 6;
  static constexpr float OFFSET_Y = 0.4f;
  static constexpr float CAMERA_Z = -20;
  /// Half the view height on outputs of 4:3 and wider, world units.
  static constexpr float BASE_HALF_HEIGHT = 7;
  /// The view is at least this many units either side of its centre.
  static constexpr float MIN_HALF_WIDTH = BASE_HALF_HEIGHT * 4 / 3;
  /// Half extents of the box around a tank's position that is kept in view and off the HUD.
  static constexpr Vector2 TANK_HALF_EXTENT{2.2f, 1.6f};
  /// The enemy's box is wider: the easing trails a driving enemy by its speed / camMoveSpeed.
  static constexpr Vector2 ENEMY_HALF_EXTENT{3.0f, 1.8f};
  /// An enemy this far or less outside the plain framing's view is in the fight.
  static constexpr float ENEMY_RANGE_MARGIN = 2;
  /// A view taller than the base one rises by this share of the extra height, so a portrait
  /// window shows sky above the fight rather than ground below it.
  static constexpr float TALL_VIEW_LIFT = 0.5f;
  static Vector3 TargetFor(Vector3 tankPosition);
  /// The plain framing of a tank for a view of half size halfView: OFFSET_X ahead, OFFSET_Y
  /// above, lifted on views taller than the base one.
  static Vector2 Plain(Vector2 tank, Vector2 halfView);

  /// Half the view height for an output of this width / height.
  static float ViewHalfHeight(float aspect);

  /// What the framing looks at. hud rectangles are fractions of the view, from its lower left
  /// corner, y up.
  struct Shot {
    Vector2 tank;
    bool hasEnemy = false;
    Vector2 enemy;
    /// Half the view's width and height, world units.
    Vector2 halfView;
    std::span<const Rect> hud;
  };
  /// True when the box of half size halfExtent around point lies inside a view centred on
  /// camera and overlaps none of the shot's HUD rectangles.
  static bool Clear(const Shot& shot, Vector2 camera, Vector2 point, Vector2 halfExtent);
  /// The camera centre for a shot: the plain framing of the tank, or the point nearest to it
  /// (in steps of FRAMING_STEP) where the tank and the enemy are both clear. When no such
  /// point is near, the plain framing, and fitted (when given) is set false.
  static Vector2 Frame(const Shot& shot, bool* fitted = nullptr);
  static constexpr float FRAMING_STEP = 0.25f;
  /// A fight too wide for the view widens the view, by ZOOM_STEP at a time up to MAX_ZOOM.
  static constexpr float MAX_ZOOM = 1.6f;
  static constexpr float ZOOM_STEP = 0.1f;
  /// The least zoom (1, then up by ZOOM_STEP, at most MAX_ZOOM) at which the shot fits, and
  /// where the camera stands for it; MAX_ZOOM and the plain framing when none does.
  static float ZoomFor(Shot shot, Vector2* at);

  /// Follows this tank from now on. A follow that was stopped starts again with a jump to the
  /// tank's framing; a running one eases over to it.
  void Follow(Transform* tank);
  /// Stops where the camera is, until the next Follow.
  void StopFollowing();

  /// Jumps to the framing of the tank it follows, if any.
  void OnEnable() override;
  /// Eases each coordinate camMoveSpeed x step of the way (at most all of it) towards the
  /// framing; stands still without a tank.
  void FixedUpdate() override;
  /// Keeps the view size right for the output's shape.
  void LateUpdate() override;

 private:
  std::vector<Rect> hudRects_;
  float zoom_ = 1;
  float targetZoom_ = 1;
  Vector3 Target();
  void FitView();
};
