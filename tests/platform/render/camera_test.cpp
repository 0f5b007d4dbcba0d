/*
 * Checks the camera's mapping between world and screen points in both directions, the size of the
 * world area it reports as its view, and which camera main() picks. Both tests get their cameras
 * from MakeCamera, which tags them as the main camera unless told otherwise.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "support/test_game.h"

namespace {

Camera* MakeCamera(Vector3 at, float size, const char* tag = Camera::MAIN_CAMERA_TAG) {
  auto* go = GameObject::Create("Camera");
  go->SetTag(tag);
  go->transform()->SetLocalPosition(at);
  auto* cam = go->AddComponent<Camera>();
  cam->orthographicSize = size;
  return cam;
}

}  // namespace

TEST(Camera, WorldToScreenMatchesTheOrthographicMapping) {
  TestGame game;  // 1280x720 offscreen output
  Camera* cam = MakeCamera({10, 2, -20}, 7);
  // Pixels per world unit: orthographicSize 7 is half the view's height, so 14 units fill 720
  // pixels, about 51.43 each.
  const float ppu = 720.0f / 14.0f;
  struct Case {
    Vector3 world;
    Vector2 screen;
  } cases[] = {
      {{10, 2, 0}, {640, 360}},              // centre of the view
      {{10, 9, 0}, {640, 0}},                // top edge, y grows downwards
      {{10, -5, 0}, {640, 720}},             // bottom edge
      {{10 - 640 / ppu, 2, 0}, {0, 360}},    // left edge
      {{11, 3, 0}, {640 + ppu, 360 - ppu}},  // one unit right and up
  };
  for (const auto& c : cases) {
    Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    // Depth is measured from the camera along z: 0 - (-20) = 20. The way back needs it to arrive
    // at z = 0 again.
    EXPECT_NEAR(s.z, 20.0f, 1e-4f);
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_NEAR(back.z, c.world.z, 1e-4f);
  }
  Bounds view = cam->viewBounds();
  EXPECT_NEAR(view.size().y, 14.0f, 1e-4f);
  EXPECT_NEAR(view.size().x, 14.0f * 1280 / 720, 1e-3f);
}

TEST(Camera, MainPrefersTheTaggedActiveCamera) {
  TestGame game;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* plain = MakeCamera({}, 7, GameObject::UNTAGGED);
  EXPECT_EQ(Camera::main(), plain);
  Camera* tagged = MakeCamera({}, 7);
  EXPECT_EQ(Camera::main(), tagged);
  // Deactivating is enough to lose the role, tag or not.
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
  DestroyImmediate(plain->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}
