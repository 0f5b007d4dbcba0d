#include "platform/render/art_library.h"

#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "platform/render/software_canvas.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_game.h"

TEST(ArtLibrary, SvgRasterisesAtTheRequestedSize) {
  ArtLibrary::Clear();
  // wheel.svg: 64x64, grey tyre, yellow hub (#f2c230) at the centre, transparent corners.
  struct Case {
    int size;
  } cases[] = {{64}, {200}};
  for (const auto& c : cases) {
    auto img = ArtLibrary::Rasterize("demo/wheel", c.size, c.size);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, c.size);
    EXPECT_EQ(img->height, c.size);
    uint8_t px[4];
    img->At(c.size / 2, c.size / 2, px);
    EXPECT_EQ(px[0], 0xf2);
    EXPECT_EQ(px[1], 0xc2);
    EXPECT_EQ(px[2], 0x30);
    EXPECT_EQ(px[3], 255);
    img->At(1, 1, px);
    EXPECT_EQ(px[3], 0);
  }
  EXPECT_EQ(ArtLibrary::IntrinsicSize("demo/cart_hull"), Vector2(256, 128));
}

TEST(ArtLibrary, CachesByNameAndSize) {
  ArtLibrary::Clear();
  int start = ArtLibrary::rasterizations();
  auto a = ArtLibrary::Rasterize("demo/cloud", 100, 50);
  auto b = ArtLibrary::Rasterize("demo/cloud", 100, 50);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ArtLibrary::rasterizations(), start + 1);
  ArtLibrary::Rasterize("demo/cloud", 200, 100);
  EXPECT_EQ(ArtLibrary::rasterizations(), start + 2);
}

TEST(ArtLibrary, SpritesFollowTheDensityAndAspect) {
  TestGame game;
  ArtLibrary::SetPixelsPerUnit(50);
  // cart_hull is 256x128: 2 units high at 50 px per unit is 100x200 pixels.
  SpritePtr s = ArtLibrary::GetSprite("demo/cart_hull", 2.0f, {0.5f, 0});
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s->texture, nullptr);
  EXPECT_EQ(s->rect.width, 200);
  EXPECT_EQ(s->rect.height, 100);
  EXPECT_FLOAT_EQ(s->pixelsPerUnit, 50);
  EXPECT_EQ(s->pivot, Vector2(0.5f, 0));
  // By the picture's own pixels: 128 px high at 64 px per unit is 2 units, the same sprite.
  SpritePtr t = ArtLibrary::GetSpriteAtPixelsPerUnit("demo/cart_hull", 64);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rect.height, 100);
  EXPECT_EQ(t->texture, s->texture);  // cached by name and size
  ArtLibrary::SetPixelsPerUnit(0);
}

// Leaving a scene lets its textures go, but never one a live sprite still draws with; a sprite
// asked for again afterwards is rasterised afresh.
TEST(ArtLibrary, UnusedTexturesAreReleasedAndHeldOnesKept) {
  TestGame game;
  ArtLibrary::SetPixelsPerUnit(40);
  SpritePtr held = ArtLibrary::GetSprite("demo/cart_hull", 2.0f);
  SpritePtr dropped = ArtLibrary::GetSprite("demo/cloud", 2.0f);
  ASSERT_NE(held, nullptr);
  ASSERT_NE(dropped, nullptr);
  dropped.reset();
  EXPECT_GE(ArtLibrary::ReleaseUnusedTextures(), 1);

  int before = ArtLibrary::rasterizations();
  SpritePtr again = ArtLibrary::GetSprite("demo/cart_hull", 2.0f);
  EXPECT_EQ(again->texture, held->texture);
  EXPECT_EQ(ArtLibrary::rasterizations(), before);
  ASSERT_NE(ArtLibrary::GetSprite("demo/cloud", 2.0f), nullptr);
  EXPECT_EQ(ArtLibrary::rasterizations(), before + 1);
  ArtLibrary::SetPixelsPerUnit(0);
}

// A scene change keeps the textures asked for last, up to a budget of pixel bytes; older spare
// ones go, and one a live sprite draws with is never counted or dropped.
TEST(ArtLibrary, SpareTexturesAreTrimmedOldestFirstToTheBudget) {
  TestGame game;
  ArtLibrary::SetPixelsPerUnit(40);
  ArtLibrary::ReleaseUnusedTextures();
  const char* const names[] = {"demo/cloud", "demo/wheel", "demo/puff", "demo/button"};
  size_t bytes[4] = {};
  SpritePtr held = ArtLibrary::GetSprite("demo/cart_hull", 2.0f);
  ASSERT_NE(held, nullptr);
  for (int i = 0; i < 4; ++i) {
    SpritePtr s = ArtLibrary::GetSprite(names[i], 1.0f + 0.25f * static_cast<float>(i));
    ASSERT_NE(s, nullptr) << names[i];
    bytes[i] = static_cast<size_t>(s->texture->width()) * s->texture->height() * 4;
  }
  // The wheel is asked for again: now the cloud and the puff are the oldest.
  ASSERT_NE(ArtLibrary::GetSprite(names[1], 1.25f), nullptr);
  EXPECT_EQ(ArtLibrary::spareTextureBytes(), bytes[0] + bytes[1] + bytes[2] + bytes[3]);

  // Room for the two asked for last, and one byte short of the third.
  EXPECT_EQ(ArtLibrary::TrimSpareTextures(bytes[1] + bytes[3] + bytes[2] - 1), 2);
  EXPECT_EQ(ArtLibrary::spareTextureBytes(), bytes[1] + bytes[3]);
  int before = ArtLibrary::rasterizations();
  for (int i : {1, 3}) ASSERT_NE(ArtLibrary::GetSprite(names[i], 1.0f + 0.25f * i), nullptr);
  EXPECT_EQ(ArtLibrary::rasterizations(), before);
  for (int i : {0, 2}) ASSERT_NE(ArtLibrary::GetSprite(names[i], 1.0f + 0.25f * i), nullptr);
  EXPECT_EQ(ArtLibrary::rasterizations(), before + 2);

  // No budget: every spare one goes, the held one stays.
  EXPECT_EQ(ArtLibrary::TrimSpareTextures(0), 4);
  EXPECT_EQ(ArtLibrary::spareTextureBytes(), 0u);
  before = ArtLibrary::rasterizations();
  EXPECT_EQ(ArtLibrary::GetSprite("demo/cart_hull", 2.0f)->texture, held->texture);
  EXPECT_EQ(ArtLibrary::rasterizations(), before);
  ArtLibrary::SetPixelsPerUnit(0);
}

// A tinted picture carries its colour in its pixels, cached per colour; white is the plain one.
TEST(ArtLibrary, TintedSpritesBakeTheColourIntoThePixels) {
  TestGame game;
  ArtLibrary::SetPixelsPerUnit(64);
  SpritePtr plain = ArtLibrary::GetSprite("demo/wheel", 1.0f);
  SpritePtr half = ArtLibrary::GetTintedSprite("demo/wheel", 1.0f, Color(0.5f, 1, 1, 1));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(ArtLibrary::GetTintedSprite("demo/wheel", 1.0f, Color::white())->texture,
            plain->texture);
  EXPECT_EQ(ArtLibrary::GetTintedSprite("demo/wheel", 1.0f, Color(0.5f, 1, 1, 1))->texture,
            half->texture);
  auto* a = dynamic_cast<const SoftwareTexture*>(plain->texture.get());
  auto* b = dynamic_cast<const SoftwareTexture*>(half->texture.get());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  size_t centre = static_cast<size_t>(32 * a->width() + 32);  // the yellow hub, opaque
  uint32_t p = a->pixels()[centre], q = b->pixels()[centre];
  EXPECT_EQ(p >> 24, 255u);
  EXPECT_NEAR(static_cast<int>((q >> 16) & 255), static_cast<int>(((p >> 16) & 255) / 2), 1);
  EXPECT_EQ((q >> 8) & 255, (p >> 8) & 255);
  EXPECT_EQ(q & 255, p & 255);
  ArtLibrary::SetPixelsPerUnit(0);
}

TEST(ArtLibrary, MissingOrBrokenArtGivesNullAndOneLogLine) {
  TempDir dir;
  {
    FILE* f = std::fopen(dir.file("broken.svg").c_str(), "w");
    std::fputs("<svg this is not xml", f);
    std::fclose(f);
  }
  std::string oldRoot = ArtLibrary::root();
  ArtLibrary::SetRoot(dir.path());
  LogCapture log;
  for (const char* name : {"missing", "broken"}) {
    EXPECT_EQ(ArtLibrary::Rasterize(name, 10, 10), nullptr) << name;
    EXPECT_EQ(ArtLibrary::GetSprite(name, 1), nullptr) << name;
    EXPECT_EQ(ArtLibrary::IntrinsicSize(name), Vector2()) << name;
  }
  int lines = 0;
  for (auto& l : log.lines()) lines += l.find("Art '") != std::string::npos;
  EXPECT_EQ(lines, 2);
  ArtLibrary::SetRoot(oldRoot);
}

TEST(ArtLibrary, ShapeListsDrawFillAndOutline) {
  ArtShape disc;
  disc.center = {16, 16};
  disc.radius = 12;
  disc.fill = Color::FromBytes(0, 255, 0);
  disc.outline = Color::FromBytes(0, 0, 0);
  disc.outlineWidth = 4;
  auto img = ArtLibrary::RasterizeShapes({disc}, 32, 32);
  ASSERT_NE(img, nullptr);
  uint8_t px[4];
  img->At(16, 16, px);  // fill
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[3], 255);
  img->At(16, 4, px);  // on the rim: outline
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[3], 255);
  img->At(1, 1, px);  // outside
  EXPECT_EQ(px[3], 0);
}

namespace {
// Units high: at 40 pixels a unit, pictures as large as a backdrop.
constexpr float BIG = 15;

void ShowArt(const char* art) {
  GameObject::Create(art)->AddComponent<SpriteRenderer>()->sprite = ArtLibrary::GetSprite(art, BIG);
}
}  // namespace

// A scene change frees the large pictures the scene that went drew with and keeps the art asked
// for after it was built (prepared for what comes next); a freed picture asked for again is
// drawn afresh with the same pixels.
TEST(ArtLibrary, TexturesGoWithTheSceneThatUsedThem) {
  TestGame game;
  ArtLibrary::SetPixelsPerUnit(40);
  SceneManager::RegisterScene("Art Cloud", [](const std::string&) { ShowArt("demo/cloud"); });
  SceneManager::RegisterScene("Art Hull", [](const std::string&) { ShowArt("demo/cart_hull"); });
  game.Load("Art Cloud");
  game.RunFrames(2);
  auto pixelsOf = [](const SpritePtr& s) {
    return static_cast<const SoftwareTexture&>(*s->texture).pixels();
  };
  PixelBuffer cloud =
      pixelsOf(GameObject::Find("demo/cloud")->GetComponent<SpriteRenderer>()->sprite);
  ASSERT_NE(ArtLibrary::GetSprite("demo/wheel", BIG), nullptr);  // prepared, nothing holds it

  game.Load("Art Hull");
  game.RunFrames(2);
  int before = ArtLibrary::rasterizations();
  ASSERT_NE(ArtLibrary::GetSprite("demo/wheel", BIG), nullptr);
  EXPECT_EQ(ArtLibrary::rasterizations(), before);  // kept for this scene
  SpritePtr again = ArtLibrary::GetSprite("demo/cloud", BIG);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ArtLibrary::rasterizations(), before + 1);  // gone with its scene
  EXPECT_EQ(pixelsOf(again), cloud);
  ArtLibrary::SetPixelsPerUnit(0);
}
