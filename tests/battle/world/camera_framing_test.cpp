#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/world/camera_follow.h"
#include "platform/ui/canvas_scaler.h"

namespace {

struct Shape {
  const char* name;
  float w, h;
};

const Shape SHAPES[] = {
    {"1280x720", 1280, 720},   {"1920x1080", 1920, 1080}, {"2560x1080", 2560, 1080},
    {"3440x1440", 3440, 1440}, {"3840x1080", 3840, 1080}, {"1024x768", 1024, 768},
    {"1900x814", 1900, 814},   {"720x1280", 720, 1280},   {"540x900", 540, 900}};

// The battle HUD's corner blocks on a canvas scaled the way the HUD's is, as fractions of the
// view from its lower left corner: drive arrows, gun block (fire and aim), booster row, pause,
// counters.
std::vector<Rect> HudFor(const Shape& s) {
  CanvasScaler scaler;
  scaler.referenceResolution = {1920, 1080};
  scaler.matchWidthOrHeight = 1;
  scaler.minimumSize = {1500, 1000};
  float k = scaler.ComputeScaleFactor({s.w, s.h});
  float w = s.w / k, h = s.h / k;
  const Rect canvas[] = {{48, 48, 398, 190},
                         {w - 476, 24, 428, 316},
                         {w / 2 - 228, 36, 456, 136},
                         {36, h - 140, 112, 112},
                         {w - 600, h - 112, 564, 84}};
  std::vector<Rect> out;
  for (const Rect& r : canvas) out.push_back({r.x / w, r.y / h, r.width / w, r.height / h});
  return out;
}

CameraFollow::Shot ShotFor(const Shape& s, const std::vector<Rect>& hud, Vector2 tank) {
  CameraFollow::Shot shot;
  float half = CameraFollow::ViewHalfHeight(s.w / s.h);
  shot.halfView = {half * s.w / s.h, half};
  shot.tank = tank;
  shot.hud = hud;
  return shot;
}

}  // namespace

TEST(CameraFraming, TheViewIsNeverNarrowerThanAFourByThreeOne) {
  struct Case {
    float aspect, halfHeight;
  };
  const Case cases[] = {
      {16.0f / 9, 7}, {32.0f / 9, 7}, {4.0f / 3, 7}, {1, 28.0f / 3 / 1}, {0.6f, 28.0f / 3 / 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    EXPECT_NEAR(CameraFollow::ViewHalfHeight(c.aspect), c.halfHeight, 1e-4f);
    EXPECT_GE(CameraFollow::ViewHalfHeight(c.aspect) * c.aspect, 28.0f / 3 - 1e-4f);
  }
}

TEST(CameraFraming, TheTankAloneKeepsThePlainFramingAndIsClearOfTheHud) {
  for (const Shape& s : SHAPES) {
    SCOPED_TRACE(s.name);
    std::vector<Rect> hud = HudFor(s);
    CameraFollow::Shot shot = ShotFor(s, hud, {100, 2});
    Vector2 c = CameraFollow::Frame(shot);
    EXPECT_NEAR(c.x, 106, 1e-4f);
    // Views taller than 14 units rise by half the extra height.
    EXPECT_NEAR(c.y, 2.4f + 0.5f * (shot.halfView.y - 7), 1e-4f);
    EXPECT_TRUE(CameraFollow::Clear(shot, c, shot.tank, CameraFollow::TANK_HALF_EXTENT));
  }
}

TEST(CameraFraming, TheNearestEnemyStaysInViewAndClearOfTheHud) {
  // Enemy places relative to the tank: at the right edge, down a slope (where the gun block
  // sits), up a slope, close behind.
  struct Place {
    const char* what;
    float dxShare;  // of the room the view leaves for both tank boxes
    float dy;
  };
  const Place places[] = {{"far right", 1.0f, 0},
                          {"downhill", 0.6f, -5},
                          {"uphill", 0.7f, 4},
                          {"behind", -0.3f, 0.5f},
                          {"close ahead", 0.2f, -1}};
  for (const Shape& s : SHAPES) {
    std::vector<Rect> hud = HudFor(s);
    for (const Place& p : places) {
      SCOPED_TRACE(std::string(s.name) + " " + p.what);
      CameraFollow::Shot shot = ShotFor(s, hud, {50, 3});
      // The widest gap at which both boxes still fit side by side, less the HUD's corners.
      float room = 2 * shot.halfView.x * 0.7f - CameraFollow::TANK_HALF_EXTENT.x -
                   CameraFollow::ENEMY_HALF_EXTENT.x;
      shot.hasEnemy = true;
      shot.enemy = {shot.tank.x + p.dxShare * room, shot.tank.y + p.dy};
      Vector2 c = CameraFollow::Frame(shot);
      EXPECT_TRUE(CameraFollow::Clear(shot, c, shot.enemy, CameraFollow::ENEMY_HALF_EXTENT))
          << "camera " << c.x << "," << c.y;
      EXPECT_TRUE(CameraFollow::Clear(shot, c, shot.tank, CameraFollow::TANK_HALF_EXTENT))
          << "camera " << c.x << "," << c.y;
    }
  }
}

TEST(CameraFraming, MovesNoFurtherThanItMustAndKeepsThePlainFramingWhenNothingFits) {
  Shape wide{"1920x1080", 1920, 1080};
  std::vector<Rect> hud = HudFor(wide);
  CameraFollow::Shot shot = ShotFor(wide, hud, {0, 0});
  shot.hasEnemy = true;

  // Already clear in the plain framing: no move at all.
  shot.enemy = {8, 0.5f};
  Vector2 c = CameraFollow::Frame(shot);
  EXPECT_NEAR(c.x, 6, 1e-4f);
  EXPECT_NEAR(c.y, 0.4f, 1e-4f);

  // Just past the right edge: a level pan of no more than the overshoot plus a step.
  float edge = 6 + shot.halfView.x - CameraFollow::ENEMY_HALF_EXTENT.x;
  shot.enemy = {edge + 1, 0.4f};
  c = CameraFollow::Frame(shot);
  EXPECT_NEAR(c.y, 0.4f, 1e-4f);
  EXPECT_GT(c.x, 6);
  EXPECT_LE(c.x, 6 + 1 + CameraFollow::FRAMING_STEP + 1e-4f);

  // Too far apart for one view: the tank keeps its plain framing.
  shot.enemy = {3 * shot.halfView.x, 0};
  c = CameraFollow::Frame(shot);
  EXPECT_NEAR(c.x, 6, 1e-4f);
  EXPECT_NEAR(c.y, 0.4f, 1e-4f);
}

TEST(CameraFraming, AFightTooWideForTheViewWidensItJustEnough) {
  struct Case {
    Shape shape;
    float enemyDx;  // ahead of the tank, at the plain framing's right edge or near
    bool widens;
  };
  const Case cases[] = {{{"1920x1080 close", 1920, 1080}, 10, false},
                        {{"1920x1080 edge", 1920, 1080}, 20.5f, true},
                        {{"1024x768 edge", 1024, 768}, 15, true},
                        {{"720x1280 edge", 720, 1280}, 15, true},
                        {{"540x900 edge", 540, 900}, 15, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape.name);
    std::vector<Rect> hud = HudFor(c.shape);
    CameraFollow::Shot shot = ShotFor(c.shape, hud, {20, 1});
    shot.hasEnemy = true;
    shot.enemy = {20 + c.enemyDx, 1.5f};
    Vector2 at;
    float zoom = CameraFollow::ZoomFor(shot, &at);
    EXPECT_EQ(zoom > 1, c.widens) << zoom;
    ASSERT_LT(zoom, CameraFollow::MAX_ZOOM + 1e-4f);
    CameraFollow::Shot wide = shot;
    wide.halfView = shot.halfView * zoom;
    EXPECT_TRUE(CameraFollow::Clear(wide, at, shot.enemy, CameraFollow::ENEMY_HALF_EXTENT));
    EXPECT_TRUE(CameraFollow::Clear(wide, at, shot.tank, CameraFollow::TANK_HALF_EXTENT));
    if (zoom > 1) {  // one step less would not do
      CameraFollow::Shot less = shot;
      less.halfView = shot.halfView * (zoom - CameraFollow::ZOOM_STEP);
      bool fitted = true;
      CameraFollow::Frame(less, &fitted);
      EXPECT_FALSE(fitted);
    }
  }
}
