#include "platform/render/line_renderer.h"

#include <gtest/gtest.h>

#include "platform/render/strip_mesh.h"
#include "support/test_game.h"

namespace {

LineRenderer* Line(std::vector<Vector3> pts) {
  auto* lr = GameObject::Create("Track")->AddComponent<LineRenderer>();
  lr->positions = std::move(pts);
  return lr;
}

}  // namespace

TEST(LineRenderer, StretchedStripHasTwoVerticesPerPoint) {
  TestGame game;
  struct Case {
    std::vector<Vector3> pts;
    bool loop;
    size_t vertices, indices;
  } cases[] = {
      {{{0, 0}, {1, 0}, {2, 1}}, false, 6, 12},
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 10, 24},  // the first point again closes it
      {{{0, 0}}, false, 0, 0},                           // one point draws nothing
      {{{0, 0}, {1, 0}}, true, 4, 6},                    // two points cannot make a loop
  };
  for (const auto& c : cases) {
    auto* lr = Line(c.pts);
    lr->loop = c.loop;
    std::vector<Vertex2D> v;
    std::vector<int> idx;
    lr->BuildMesh(&v, &idx);
    EXPECT_EQ(v.size(), c.vertices);
    EXPECT_EQ(idx.size(), c.indices);
  }
}

TEST(LineRenderer, WidthColourAndSidesFollowTheStrip) {
  TestGame game;
  auto* lr = Line({{0, 0}, {4, 0}});
  lr->startWidth = 1;
  lr->endWidth = 0.5f;
  lr->startColor = Color(1, 0, 0, 1);
  lr->endColor = Color(0, 0, 1, 0);
  std::vector<Vertex2D> v;
  std::vector<int> idx;
  lr->BuildMesh(&v, &idx);
  ASSERT_EQ(v.size(), 4u);
  // Walking along +x the left side is +y: v = 0 there.
  EXPECT_EQ(v[0].position, Vector2(0, 0.5f));
  EXPECT_EQ(v[1].position, Vector2(0, -0.5f));
  EXPECT_EQ(v[2].position, Vector2(4, 0.25f));
  EXPECT_EQ(v[0].uv, Vector2(0, 0));
  EXPECT_EQ(v[1].uv, Vector2(0, 1));
  EXPECT_EQ(v[3].uv, Vector2(1, 1));
  EXPECT_EQ(v[3].color, Color(0, 0, 1, 0));
  // A right-angle corner keeps the full width on both legs (mitre of length sqrt 2).
  lr->positions = {{0, 0}, {2, 0}, {2, 2}};
  lr->startWidth = lr->endWidth = 1;
  lr->BuildMesh(&v, &idx);
  EXPECT_NEAR(v[2].position.x, 1.5f, 1e-5f);
  EXPECT_NEAR(v[2].position.y, 0.5f, 1e-5f);
  EXPECT_NEAR(v[3].position.x, 2.5f, 1e-5f);
  EXPECT_NEAR(v[3].position.y, -0.5f, 1e-5f);
}

TEST(LineRenderer, TiledTextureIsCutAtEveryRepeatAndScrollsWithTheOffset) {
  TestGame game;
  auto* lr = Line({{0, 0}, {2.5f, 0}});
  lr->textureMode = LineTextureMode::Tile;
  lr->tileLength = 1;
  struct Case {
    float offset;
    std::vector<float> cutsAtX;  // where a repeat ends along the strip
    float lastU;
  } cases[] = {
      {0, {1, 2}, 2.5f},
      {0.25f, {0.75f, 1.75f}, 2.75f},
      {-0.5f, {0.5f, 1.5f}, 2.0f},  // ends exactly on a repeat: no extra cut there
  };
  for (const auto& c : cases) {
    lr->textureOffset = c.offset;
    std::vector<Vertex2D> v;
    std::vector<int> idx;
    lr->BuildMesh(&v, &idx);
    // End points plus a doubled cross-section at every cut.
    ASSERT_EQ(v.size(), 2 * (2 + 2 * c.cutsAtX.size())) << c.offset;
    EXPECT_EQ(idx.size(), 6 * (1 + c.cutsAtX.size()));
    EXPECT_FLOAT_EQ(v.front().uv.x, c.offset);
    EXPECT_FLOAT_EQ(v.back().uv.x, c.lastU);
    for (size_t k = 0; k < c.cutsAtX.size(); ++k) {
      const Vertex2D& cut = v[2 + 4 * k];
      EXPECT_NEAR(cut.position.x, c.cutsAtX[k], 1e-5f);
      EXPECT_NEAR(cut.uv.x, std::floor(c.offset) + 1 + static_cast<float>(k), 1e-5f);
    }
  }
}

TEST(LineRenderer, LocalSpacePointsFollowTheObjectAndBoundsCoverTheWidth) {
  TestGame game;
  auto* lr = Line({{0, 0}, {2, 0}});
  lr->useWorldSpace = false;
  lr->startWidth = lr->endWidth = 0.5f;
  lr->transform()->SetLocalPosition({10, 5, 0});
  std::vector<Vertex2D> v;
  std::vector<int> idx;
  lr->BuildMesh(&v, &idx);
  EXPECT_EQ(v[0].position, Vector2(10, 5.25f));
  Bounds b = lr->bounds();
  EXPECT_LE(b.min.x, 10 - 0.25f);
  EXPECT_GE(b.max.x, 12 + 0.25f);
  EXPECT_LE(b.min.y, 5 - 0.25f);
  EXPECT_GE(b.max.y, 5 + 0.25f);
}

// An upright strip (a terrain rim) hangs its width straight down from every point and repeats
// its texture along x, however steep the line: each piece is only sheared vertically.
TEST(StripMesh, UprightStripsHangStraightDownAndRepeatAlongX) {
  StripStyle style;
  style.upright = true;
  style.startWidth = style.endWidth = 0.5f;
  style.tile = true;
  style.tileLength = 1;
  StripMesh mesh;
  mesh.Build({{0, 0}, {1.5f, 1.5f}, {3, 0}}, style);
  ASSERT_GE(mesh.vertices.size(), 6u);
  for (size_t i = 0; i + 1 < mesh.vertices.size(); i += 2) {
    const Vertex2D& upper = mesh.vertices[i];
    const Vertex2D& lower = mesh.vertices[i + 1];
    EXPECT_FLOAT_EQ(upper.position.x, lower.position.x) << i;
    EXPECT_NEAR(upper.position.y - lower.position.y, 0.5f, 1e-5f) << i;
    EXPECT_NEAR(upper.uv.x, upper.position.x, 1e-5f) << "u counts repeats along x";
  }
  EXPECT_NEAR(mesh.vertices.back().uv.x, 3, 1e-5f);
}
