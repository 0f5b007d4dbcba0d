/*
 * Checks a curve-shaped ground from its arithmetic up to its drawn pixels. Raw Catmull-Rom
 * sampling is tested on plain points, without a game. The other tests create a TestGame first, put
 * a SplineShape on a GameObject and read it back through world samples, heights and bounds. The
 * last one draws whole frames and judges them by HeightAt projected through the camera, so it
 * relies on the heights the earlier tests pin down.
 */
#include "platform/render/spline_shape.h"

#include <gtest/gtest.h>

#include <string>

#include <cstring>

#include "platform/render/art_library.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_renderer.h"
#include "support/test_game.h"

TEST(SplineShape, SamplingPassesThroughEveryControlPoint) {
  std::vector<Vector2> pts{{0, 0}, {3, 2}, {7, -1}, {10, 4}, {14, 0}};
  for (int steps : {1, 4, 9}) {
    auto s = SampleCatmullRom(pts, steps);
    // Each segment gives `steps` samples and the last point closes the curve: 5 points at 4 steps
    // make 4 * 4 + 1 = 17. Control point k therefore sits at index k * steps.
    ASSERT_EQ(s.size(), (pts.size() - 1) * steps + 1);
    for (size_t k = 0; k < pts.size(); ++k) {
      EXPECT_NEAR(s[k * steps].x, pts[k].x, 1e-5f);
      EXPECT_NEAR(s[k * steps].y, pts[k].y, 1e-5f);
    }
  }
  // Halfway between p1 and p2 the uniform Catmull-Rom is (-p0 + 9 p1 + 9 p2 - p3) / 16.
  auto s = SampleCatmullRom(pts, 2);
  // With 2 steps, index 3 is halfway between pts[1] and pts[2]. Here x = (0 + 27 + 63 - 10) / 16 =
  // 5 and y = (0 + 18 - 9 - 4) / 16 = 0.3125.
  Vector2 mid = (pts[0] * -1.0f + pts[1] * 9.0f + pts[2] * 9.0f - pts[3]) / 16.0f;
  EXPECT_NEAR(s[3].x, mid.x, 1e-5f);
  EXPECT_NEAR(s[3].y, mid.y, 1e-5f);
  // Collinear points give a straight line (the reflected ends keep it straight too).
  auto line = SampleCatmullRom({{0, 0}, {1, 1}, {2, 2}}, 4);
  for (Vector2 p : line) EXPECT_NEAR(p.x, p.y, 1e-5f);
  // One point has no segment to divide, so the step count does not matter and the point itself is
  // the only sample.
  EXPECT_EQ(SampleCatmullRom({{1, 1}}, 4).size(), 1u);
}

TEST(SplineShape, WorldSamplesFollowTheTransformAndAnswerHeights) {
  TestGame game;
  auto* go = GameObject::Create("Ground");
  auto* shape = go->AddComponent<SplineShape>();
  shape->SetControlPoints({{0, 0}, {10, 2}, {20, 0}});
  shape->SetSamplesPerSegment(5);
  go->transform()->SetLocalPosition({100, -3, 0});
  auto world = shape->SampleWorld();
  ASSERT_EQ(world.size(), 11u);
  // With 5 samples per segment, index 5 is the second control point: (10, 2) moved by (100, -3)
  // gives (110, -1).
  EXPECT_EQ(world[5], Vector2(110, -1));
  EXPECT_NEAR(shape->HeightAt(110), -1, 1e-5f);
  EXPECT_NEAR(shape->HeightAt(50), -3, 1e-5f);   // left of the shape: first point
  EXPECT_NEAR(shape->HeightAt(500), -3, 1e-5f);  // right of it: last point
  // Moving the object or the points refreshes the cached samples.
  go->transform()->SetLocalPosition({0, 0, 0});
  EXPECT_NEAR(shape->HeightAt(10), 2, 1e-5f);
  shape->SetControlPoints({{0, 0}, {10, 5}, {20, 0}});
  EXPECT_NEAR(shape->HeightAt(10), 5, 1e-5f);
  Bounds b = shape->bounds();
  // The box reaches down to the bottom of the fill, not just to the lowest point of the curve.
  EXPECT_FLOAT_EQ(b.min.y, shape->fillBottom);
  EXPECT_GE(b.max.y, 5.0f);
}

TEST(SplineShape, DecorativeCopySharesPointsAndKeepsItsOwnProfile) {
  TestGame game;
  auto* go = GameObject::Create("Ground");
  auto* shape = go->AddComponent<SplineShape>();
  shape->SetControlPoints({{0, 0}, {5, 1}, {10, 0}});
  shape->profile.name = "field";
  shape->sortingLayerName = "Ground";
  auto copy = shape->Clone();
  // The clone is moved into its new object, and the component has to be cast back to SplineShape
  // before its own members can be used.
  auto* back = static_cast<SplineShape*>(GameObject::Create("Back")->AddComponent(std::move(copy)));
  SplineProfile second;
  second.name = "secondField";
  second.edgeHeight = 0.8f;
  back->SetProfile(second);
  back->sortingLayerName = "Background";
  EXPECT_EQ(back->controlPoints(), shape->controlPoints());
  // Equal world samples also need equal transforms; neither object has been moved here.
  EXPECT_EQ(back->SampleWorld(), shape->SampleWorld());
  EXPECT_EQ(shape->profile.name, "field");
  EXPECT_EQ(back->profile.name, "secondField");
  EXPECT_EQ(shape->sortingLayerName, "Ground");
}

// Draws the ground in red on a blue background and compares pixels with the side of the curve they
// lie on. The textured and flat fills must meet the same expectation, both as a full fill and as a
// band.
TEST(SplineShape, FillCoversEverythingBelowTheCurveAndNothingAbove) {
  TestGame game;  // 1280x720, 720 / 14 pixels per unit
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  // The view is about 24.9 units wide, so it shows x from about -9.4 to 15.4. Both curves run from
  // -12 to 20, so no tested column lies beyond an end of the shape.
  cam->transform()->SetLocalPosition({3, 0, -20});
  cam->backgroundColor = Color::FromBytes(0, 0, 255);
  ArtShape tile;
  tile.kind = ArtShape::Kind::RoundedRect;
  tile.rect = {0, 0, 64, 64};
  tile.fill = Color::FromBytes(255, 0, 0);
  struct Case {
    bool textured;
    float depth;    // 0: down to fillBottom; else a band this deep under the curve
    bool straight;  // flat and evenly sloped stretches (drawn as long pieces) between bends
  };
  for (Case c : {Case{true, 0, false}, Case{false, 0, false}, Case{true, 1.5f, false},
                 Case{false, 1.5f, false}, Case{true, 0, true}, Case{false, 1.5f, true}}) {
    bool textured = c.textured;
    SCOPED_TRACE(std::string(textured ? "tiled picture" : "flat colour") + " depth " +
                 std::to_string(c.depth) + (c.straight ? " straight" : " curved"));
    auto* go = GameObject::Create("Ground");
    auto* shape = go->AddComponent<SplineShape>();
    if (c.straight)
      shape->SetControlPoints({{-12, -1},
                               {-8, -1},
                               {-4, -1},
                               {0, -1},
                               {2, 0},
                               {4, 1},
                               {6, 2},
                               {8, 3},
                               {10, 0},
                               {20, 0}});
    else
      shape->SetControlPoints({{-12, -2}, {-5, 1.5f}, {0, -3}, {6, 2}, {11, -1}, {20, 0}});
    // The view ends at y = -7, so a fill without a depth has to reach the last pixel row.
    shape->fillBottom = -9;
    shape->fillDepth = c.depth;
    shape->profile.edgeHeight = 0;
    // White leaves the tile's own red unchanged, so the check below can ask for the same colour in
    // both variants.
    shape->profile.fillColor = textured ? Color::white() : Color::FromBytes(255, 0, 0);
    if (textured)
      shape->profile.fillSprite = ArtLibrary::GetShapeSprite("test/red-tile", {tile}, 64, 64, 40);
    RenderSystem::DrawFrame();
    auto* sdl = dynamic_cast<SdlRenderer*>(RenderSystem::renderer());
    ASSERT_NE(sdl, nullptr);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl->ReadPixels(&px, &w, &h));
    int wrong = 0;
    for (int x = 0; x < w; x += 3) {
      Vector3 world = cam->ScreenToWorldPoint({x + 0.5f, 0, 0});
      float height = shape->HeightAt(world.x);
      float surfaceY = cam->WorldToScreenPoint({world.x, height, 0}).y;
      // Without a band the lower limit is put 10 pixels under the picture, out of reach of the 3
      // pixel tolerance, so the bottom rows are still checked.
      float bottomY = c.depth > 0 ? cam->WorldToScreenPoint({world.x, height - c.depth, 0}).y
                                  : static_cast<float>(h + 10);
      for (int y = 0; y < h; ++y) {
        // The curve's own pixels, and the band's lower edge.
        if (std::fabs(y + 0.5f - surfaceY) < 3 || std::fabs(y + 0.5f - bottomY) < 3) continue;
        uint8_t b[4];
        std::memcpy(b, &px[static_cast<size_t>(y) * w + x], 4);
        bool red = b[0] == 255 && b[2] == 0, sky = b[0] == 0 && b[2] == 255;
        // Screen y grows downwards, so a larger y is below the curve. A blended colour is neither
        // pure red nor pure blue and counts as wrong on either side.
        wrong += (y + 0.5f > surfaceY && y + 0.5f < bottomY) ? !red : !sky;
      }
    }
    EXPECT_EQ(wrong, 0);
    // The camera and game live on through all cases; a ground left behind would be drawn into the
    // next case's frame.
    DestroyImmediate(go);
  }
}
