/*
 * Runs the game runtime on a one-square scene, has it write a PNG and checks the picture that
 * comes out. Each test brings the runtime up, calls BuildScene, triggers a screenshot directly or
 * through the config, and passes the file to ExpectSquareShot. That helper loads the PNG from
 * disk, so it also works once the runtime has stopped.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/runtime.h"
#include "platform/render/art_library.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_game.h"

namespace {

// A 2x2 unit red square at (3, 1) under a camera at the origin on a blue sky.
void BuildScene() {
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->transform()->SetLocalPosition({0, 0, -20});
  cam->backgroundColor = Color::FromBytes(0, 0, 255);
  ArtShape square;
  square.kind = ArtShape::Kind::RoundedRect;
  square.rect = {0, 0, 20, 20};
  square.fill = Color::FromBytes(255, 0, 0);
  auto* go = GameObject::Create("Square");
  go->transform()->SetLocalPosition({3, 1, 0});
  // 20 art pixels at 10 per unit make the square 2 units wide, so it covers x 2 to 4 and y 0 to 2.
  go->AddComponent<SpriteRenderer>()->sprite =
      ArtLibrary::GetShapeSprite("test/red", {square}, 20, 20, 10);
}

struct Pixel {
  // The four bytes fill exactly one uint32_t, and the field order must match the byte order in
  // memory because At copies straight over them.
  uint8_t r, g, b, a;
};

Pixel At(const std::vector<uint32_t>& px, int w, int x, int y) {
  Pixel p;
  std::memcpy(&p, &px[static_cast<size_t>(y) * w + x], 4);
  return p;
}

void ExpectSquareShot(const std::string& path) {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(LoadPngPixels(path, &px, &w, &h));
  // At indexes by width without a bounds check, so a wrong size has to end the helper here.
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  // 720 / 14 pixels per unit: the square's centre (3, 1) lands at (640 + 3 ppu, 360 - ppu).
  const float ppu = 720.0f / 14.0f;
  // ppu is about 51.43, so this samples (794, 308); y is subtracted because image rows run
  // downwards.
  Pixel in = At(px, w, static_cast<int>(640 + 3 * ppu), static_cast<int>(360 - ppu));
  EXPECT_EQ(in.r, 255);
  EXPECT_EQ(in.g, 0);
  EXPECT_EQ(in.b, 0);
  // 1.2 units left of the square's centre is already sky.
  Pixel out = At(px, w, static_cast<int>(640 + 1.8f * ppu), static_cast<int>(360 - ppu));
  // The sample is (732, 308), about ten pixels left of the square's edge at 640 + 2 ppu, or 742.9.
  EXPECT_EQ(out.r, 0);
  EXPECT_EQ(out.b, 255);
  EXPECT_EQ(out.a, 255);
}

}  // namespace

TEST(Screenshot, SaveScreenshotWritesTheFrameAsPng) {
  TestGame game;
  BuildScene();
  std::string path = game.dataDir() + "/now.png";
  ASSERT_TRUE(RenderSystem::SaveScreenshot(path.c_str()));
  ExpectSquareShot(path);
  EXPECT_FALSE(RenderSystem::SaveScreenshot((game.dataDir() + "/no/such/dir/x.png").c_str()));
}

TEST(Screenshot, RunTakesItsShotAtTheAskedTimeOrAtTheEnd) {
  struct Case {
    double at;
    bool writtenBeforeStop;
  } cases[] = {{0.5, true}, {-1, false}};
  // Each pass gets a new directory, so the first shot cannot satisfy the second case. The time 0.5
  // falls inside the one-second run, while -1 leaves the shot to Stop.
  for (const auto& c : cases) {
    TempDir dir;
    RuntimeConfig cfg;
    cfg.dataDir = dir.path();
    cfg.screenshotPath = dir.file("shot.png");
    cfg.screenshotAt = c.at;
    Log::SetStderr(false);
    Runtime::Start(cfg);
    BuildScene();
    // Counting from here keeps frames drawn earlier out of the comparison.
    int before = RenderSystem::framesDrawn();
    Runtime::RunSeconds(1.0);
    // Headless draws only the frame of the shot.
    EXPECT_EQ(RenderSystem::framesDrawn() - before, c.writtenBeforeStop ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(cfg.screenshotPath), c.writtenBeforeStop);
    Runtime::Stop();
    Log::SetStderr(true);
    ExpectSquareShot(cfg.screenshotPath);
  }
}

TEST(Screenshot, AWindowDrawsTheSamePictureAsTheOffscreenTarget) {
  // Under the dummy video driver the window gets SDL's own renderer: the SDL drawing path.
  TempDir dir;
  RuntimeConfig cfg;
  cfg.dataDir = dir.path();
  cfg.headless = false;
  Log::SetStderr(false);
  Runtime::Start(cfg);
  ASSERT_NE(RenderSystem::renderer(), nullptr);
  EXPECT_EQ(RenderSystem::outputWidth(), 1280);
  BuildScene();
  int before = RenderSystem::framesDrawn();
  Runtime::RunFrame();
  EXPECT_EQ(RenderSystem::framesDrawn(), before + 1);  // windows draw every frame
  ASSERT_TRUE(RenderSystem::SaveScreenshot(dir.file("window.png").c_str()));
  Runtime::Stop();
  Log::SetStderr(true);
  ExpectSquareShot(dir.file("window.png"));
}
