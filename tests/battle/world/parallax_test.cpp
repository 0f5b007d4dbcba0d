#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/world/parallax_background.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_game.h"

namespace {

SpritePtr Picture(float widthPx, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, widthPx, 512};
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

// A main camera and one backdrop layer showing a 2048 px picture at 100 px per unit.
struct Backdrop {
  GameObject* cam = GameObject::Create("Main Camera");
  GameObject* layer = GameObject::Create("Layer");
  ParallaxBackground* parallax = nullptr;

  Backdrop(Vector2 multiplier, Vector3 cameraAt, Vector3 layerAt, float scaleX = 1) {
    cam->SetTag(Camera::MAIN_CAMERA_TAG);
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition(cameraAt);
    layer->transform()->SetPosition(layerAt);
    layer->transform()->SetLocalScale({scaleX, 1, 1});
    layer->AddComponent<SpriteRenderer>()->sprite = Picture(2048, 100);
    parallax = layer->AddComponent<ParallaxBackground>();
    parallax->parallaxEffectMultiplier = multiplier;
  }
  Vector3 cameraPos() const { return cam->transform()->position(); }
  Vector3 layerPos() const { return layer->transform()->position(); }
  void MoveCamera(Vector3 by) { cam->transform()->Translate(by); }
};

}  // namespace

TEST(ParallaxBackground, PictureWidthInWorldUnitsFollowsPixelsDensityAndScale) {
  TestGame game;
  struct Case {
    float scaleX;
    float expected;
  };
  for (Case c : {Case{1, 20.48f}, Case{2.5f, 51.2f}, Case{0.5f, 10.24f}}) {
    SCOPED_TRACE(c.scaleX);
    Backdrop b({0.5f, 0.5f}, {0, 0, -20}, {0, 0, 0}, c.scaleX);
    game.RunFrames(1);
    EXPECT_NEAR(b.parallax->textureUnitSizeX, c.expected, 1e-4f);
    Engine::Get().DestroyImmediate(b.cam);
    Engine::Get().DestroyImmediate(b.layer);
  }
  EXPECT_NEAR(ParallaxBackground::UnitWidth(*Picture(512, 50), 1), 10.24f, 1e-5f);
}

TEST(ParallaxBackground, CopiesTheMultipliedShareOfTheCameraMotion) {
  TestGame game;
  Backdrop fixedOnScreen({1, 1}, {2, 1, -20}, {2, 3, 0});
  Backdrop halfSpeed({0.5f, 0}, {2, 1, -20}, {2, 3, 0});
  game.RunFrames(1);
  for (int i = 0; i < 8; ++i) {
    fixedOnScreen.MoveCamera({0.75f, -0.25f, 0});
    halfSpeed.MoveCamera({0.75f, -0.25f, 0});
    game.RunFrames(1);
  }
  // The camera went 6 right and 2 down.
  Vector3 screenOffset = fixedOnScreen.layerPos() - fixedOnScreen.cameraPos();
  EXPECT_NEAR(screenOffset.x, 0, 1e-4f);
  EXPECT_NEAR(screenOffset.y, 2, 1e-4f);
  EXPECT_NEAR(halfSpeed.layerPos().x, 2 + 3, 1e-4f);
  EXPECT_NEAR(halfSpeed.layerPos().y, 3, 1e-6f);
}

TEST(ParallaxBackground, WrapsNextToTheCameraKeepingTheRemainder) {
  TestGame game;
  struct Case {
    float cameraX;  // where the camera jumps to, the layer staying at layerX (multiplier 0)
    float layerX;
    float expected;  // camera x + remainder of (camera x - layer x) by 20.48, sign of the gap
  };
  const Case cases[] = {
      {20.0f, 0, 0},                         // closer than a picture: left alone
      {20.48f, 0, 20.48f},                   // exactly a picture away: remainder 0
      {25.0f, 0, 25.0f + 4.52f},             //
      {-25.0f, 0, -25.0f - 4.52f},           // the remainder takes the gap's sign
      {50.0f, 3.0f, 50.0f + (47 - 40.96f)},  // two pictures and more away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraX);
    Backdrop b({0, 0}, {0, 1, -20}, {c.layerX, 4, 7});
    game.RunFrames(1);
    b.MoveCamera({c.cameraX, 0, 0});
    game.RunFrames(1);
    EXPECT_NEAR(b.layerPos().x, c.expected, 1e-3f);
    EXPECT_EQ(b.layerPos().y, 4);
    EXPECT_EQ(b.layerPos().z, 7);
    Engine::Get().DestroyImmediate(b.cam);
    Engine::Get().DestroyImmediate(b.layer);
  }
}
