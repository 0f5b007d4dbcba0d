/*
 * Draws a text label placed in the world through a recording renderer and checks the quads it
 * leaves behind. Each test starts from the fixture's one label, "-25" at world (1, 0.5), passes
 * the fixture's view to Draw and reads what was recorded in out. Draws pile up there for the
 * length of a test, so after a second Draw the newest quad is the one read through Last().
 */
#include "platform/ui/text_mesh_renderer.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/recording_renderer.h"
#include "support/test_game.h"

namespace {

// 100 output pixels per world unit, the world origin at the centre of an 800 x 600 output.
class TextMeshRendererTest : public ::testing::Test {
 protected:
  TestGame game;
  RecordingRenderer out{800, 600};
  RenderView view;
  TextMeshRenderer* label = nullptr;

  void SetUp() override {
    view.renderer = &out;
    view.pixelsPerUnit = 100;
    view.outputWidth = 800;
    view.outputHeight = 600;
    GameObject* go = GameObject::Create("Label");
    go->transform()->SetLocalPosition({1, 0.5f, 0});
    label = go->AddComponent<TextMeshRenderer>();
    label->text = "-25";
    label->fontSize = 0.5f;
  }
  // Needs at least one recorded draw, as back() on an empty container is undefined.
  RecordingRenderer::Draw Last() const { return out.draws.back(); }
};

}  // namespace

TEST_F(TextMeshRendererTest, DrawsTheBlockPixelForPixelCentredOnItsPosition) {
  label->Draw(view);
  ASSERT_EQ(out.draws.size(), 1u);
  Rect r = Last().Bounds();
  // The em is 0.5 units = 50 output pixels, rasterised at exactly that size.
  EXPECT_FLOAT_EQ(r.width, static_cast<float>(Last().texture->width()));
  EXPECT_FLOAT_EQ(r.height, static_cast<float>(Last().texture->height()));
  // World (1, 0.5) lands at x = 400 + 1 * 100 = 500 and y = 300 - 0.5 * 100 = 250, because output
  // y grows downward.
  EXPECT_NEAR(r.x + r.width / 2, 500, 0.01f);
  EXPECT_NEAR(r.y + r.height / 2, 250, 0.01f);
  EXPECT_GT(r.height, 40);
  // bounds() promises the same box in world units.
  Bounds b = label->bounds();
  EXPECT_NEAR(b.size().x * 100, r.width, 2);
  EXPECT_NEAR(b.center().x, 1, 0.01f);
}

TEST_F(TextMeshRendererTest, AlignmentPlacesTheBlockAgainstThePosition) {
  label->alignment = TextMeshAlignment::Left;
  label->Draw(view);
  // 500 is the label's own x in pixels: a left-aligned block starts there and a right-aligned one
  // ends there.
  EXPECT_NEAR(Last().Bounds().x, 500, 0.01f);
  label->alignment = TextMeshAlignment::Right;
  label->Draw(view);
  Rect r = Last().Bounds();
  EXPECT_NEAR(r.x + r.width, 500, 0.01f);
}

TEST_F(TextMeshRendererTest, GlyphsAreKeptUntilTheTextChangesAndScaleOnlyStretches) {
  label->Draw(view);
  float width = Last().Bounds().width;
  // Scale and alpha act on the drawn quad and not on the glyph bitmap, so both counters still read
  // 1 after the second draw.
  label->transform()->SetLocalScale({0.5f, 0.5f, 1});
  label->color.a = 0.5f;
  label->Draw(view);
  EXPECT_EQ(label->rasterizations(), 1);
  EXPECT_EQ(out.texturesCreated, 1);
  EXPECT_NEAR(Last().Bounds().width, width / 2, 0.01f);
  label->text = "-250";
  label->Draw(view);
  EXPECT_EQ(label->rasterizations(), 2);
  // One digit more than "-25" at the same half scale, so it must exceed the old half width.
  EXPECT_GT(Last().Bounds().width, width / 2);
}

TEST_F(TextMeshRendererTest, OutlineDrawsFirstAndFramesTheGlyphs) {
  label->outline = true;
  label->outlineWidth = 0.1f;
  label->Draw(view);
  ASSERT_EQ(out.draws.size(), 2u);
  Rect ring = out.draws[0].Bounds(), glyphs = out.draws[1].Bounds();
  // 0.1 of a 50 pixel em: 5 pixels on every side.
  EXPECT_NEAR(glyphs.x - ring.x, 5, 0.01f);
  // 5 pixels on the left plus 5 on the right.
  EXPECT_NEAR(ring.width - glyphs.width, 10, 0.01f);
}

TEST_F(TextMeshRendererTest, NothingToDrawForEmptyOrClearText) {
  label->color.a = 0;
  label->Draw(view);
  // Alpha is restored so that the second draw tests the empty text alone.
  label->color.a = 1;
  label->text.clear();
  label->Draw(view);
  EXPECT_TRUE(out.draws.empty());
  EXPECT_EQ(label->bounds().size().x, 0);
}
