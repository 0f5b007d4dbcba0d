#include "platform/render/raster_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/art_library.h"
#include "platform/render/software_canvas.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace {

// Art read from a folder of the test's own (a copy of demo pictures), cached in another.
class RasterCacheTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string art = dir.file("art");
  std::string cache = dir.file("cache");
  std::string oldRoot = ArtLibrary::root();

  void SetUp() override {
    fs::create_directories(art + "/demo");
    for (const char* name : {"wheel", "cloud"})
      fs::copy_file(oldRoot + "/demo/" + name + ".svg", art + "/demo/" + name + ".svg");
    ArtLibrary::SetRoot(art);
    RasterCache::SetFolder(cache);
  }
  void TearDown() override {
    RasterCache::SetFolder("");
    ArtLibrary::SetRoot(oldRoot);
  }

  // The picture as this run's art library gives it, forgetting what it holds in memory first.
  std::vector<uint32_t> Pixels(const std::string& name, int w, int h) {
    ArtLibrary::Clear();
    auto img = ArtLibrary::Rasterize(name, w, h);
    EXPECT_NE(img, nullptr);
    return img ? img->rgba : std::vector<uint32_t>{};
  }
  std::vector<uint32_t> Fresh(const std::string& name, int w, int h) {
    RasterCache::SetFolder("");
    auto px = Pixels(name, w, h);
    RasterCache::SetFolder(cache);
    return px;
  }
  static std::vector<fs::path> Files(const std::string& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
    return out;
  }
};

}  // namespace

// A picture is drawn once; later runs (an empty memory cache) read the very same pixels back,
// and a texture made from them equals one made the old way, from straight colour.
TEST_F(RasterCacheTest, SecondRunReadsTheSamePixelsWithoutDrawing) {
  const auto fresh = Fresh("demo/wheel", 90, 90);
  int before = ArtLibrary::rasterizations();
  EXPECT_EQ(Pixels("demo/wheel", 90, 90), fresh);
  EXPECT_EQ(ArtLibrary::rasterizations(), before + 1);
  ASSERT_EQ(Files(cache).size(), 1u);
  EXPECT_EQ(Pixels("demo/wheel", 90, 90), fresh);
  EXPECT_EQ(ArtLibrary::rasterizations(), before + 1);

  // Another size, or the same file after an edit, is a picture of its own.
  EXPECT_EQ(Pixels("demo/wheel", 91, 91).size(), 91u * 91u);
  EXPECT_EQ(ArtLibrary::rasterizations(), before + 2);
  {
    std::ofstream out(art + "/demo/wheel.svg", std::ios::app);
    out << "<!-- edited -->\n";
  }
  EXPECT_EQ(Pixels("demo/wheel", 90, 90), fresh);
  EXPECT_EQ(ArtLibrary::rasterizations(), before + 3);
  EXPECT_EQ(Files(cache).size(), 3u);

  // The picture's own size is kept beside it; a damaged record is read from the SVG again.
  ArtLibrary::Clear();
  const Vector2 own = ArtLibrary::IntrinsicSize("demo/wheel");
  EXPECT_EQ(own, Vector2(64, 64));
  int records = 0;
  for (const fs::path& p : Files(cache)) {
    if (fs::file_size(p) != 40) continue;
    ++records;
    ArtLibrary::Clear();
    EXPECT_EQ(ArtLibrary::IntrinsicSize("demo/wheel"), own);
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        << "0123456789012345678901234567890123456789";
    ArtLibrary::Clear();
    EXPECT_EQ(ArtLibrary::IntrinsicSize("demo/wheel"), own);
  }
  EXPECT_EQ(records, 1);

  TestGame game;
  ArtLibrary::Clear();
  TexturePtr cached = ArtLibrary::GetTexture("demo/cloud", 120, 60);
  ArtLibrary::Clear();
  TexturePtr again = ArtLibrary::GetTexture("demo/cloud", 120, 60);
  auto img = Fresh("demo/cloud", 120, 60);
  SoftwareTexture straight(120, 60, img.data());
  for (const TexturePtr& t : {cached, again}) {
    auto* soft = dynamic_cast<const SoftwareTexture*>(t.get());
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->pixels(), straight.pixels());
    EXPECT_EQ(soft->opaque(), straight.opaque());
    for (int y = 0; y < 60; ++y) {
      EXPECT_EQ(soft->rowSpan(y).first, straight.rowSpan(y).first);
      EXPECT_EQ(soft->rowSpan(y).opaqueEnd, straight.rowSpan(y).opaqueEnd);
    }
  }
}

// A file that is cut short, damaged or not what its name says is drawn again, never shown; the
// good file written in its place is used from then on.
TEST_F(RasterCacheTest, BrokenFilesAreDrawnAgain) {
  const auto fresh = Fresh("demo/wheel", 64, 64);
  struct Case {
    const char* what;
    void (*breakFile)(const fs::path&);
  } cases[] = {
      {"empty", [](const fs::path& p) { fs::resize_file(p, 0); }},
      {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 5); }},
      {"header only", [](const fs::path& p) { fs::resize_file(p, 32); }},
      {"one pixel changed",
       [](const fs::path& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(32 + 4 * (32 * 64 + 32));
         f.put('\x7f');
       }},
      {"a byte too many",
       [](const fs::path& p) { std::ofstream(p, std::ios::app | std::ios::binary).put('x'); }},
      {"garbage",
       [](const fs::path& p) {
         size_t n = fs::file_size(p);
         std::ofstream out(p, std::ios::binary | std::ios::trunc);
         for (size_t i = 0; i < n; ++i) out.put(static_cast<char>(i * 37));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pixels("demo/wheel", 64, 64);
    auto files = Files(cache);
    ASSERT_EQ(files.size(), 1u);
    c.breakFile(files[0]);
    int before = ArtLibrary::rasterizations();
    EXPECT_EQ(Pixels("demo/wheel", 64, 64), fresh);
    EXPECT_EQ(ArtLibrary::rasterizations(), before + 1);
    EXPECT_EQ(Pixels("demo/wheel", 64, 64), fresh);
    EXPECT_EQ(ArtLibrary::rasterizations(), before + 1);
  }

  // A file under another key's name, or asked for at another size, is not taken either.
  PixelBuffer px(4 * 4, 0xff00ff00u), out;
  RasterCache::Store(42, 4, 4, px.data());
  EXPECT_TRUE(RasterCache::Load(42, 4, 4, &out));
  EXPECT_EQ(out, px);
  EXPECT_FALSE(RasterCache::Load(42, 4, 2, &out));
  fs::copy_file(RasterCache::PathOf(42), RasterCache::PathOf(43));
  std::string problem;
  EXPECT_FALSE(RasterCache::Load(43, 4, 4, &out, &problem));
  EXPECT_NE(problem.find("not used"), std::string::npos);
}

// A cache folder that cannot be made or written leaves the game drawing every picture itself.
TEST_F(RasterCacheTest, UnwritableFolderDrawsWithoutACache) {
  const auto fresh = Fresh("demo/cloud", 80, 40);
  std::ofstream(dir.file("plain-file")) << "x";
  RasterCache::SetFolder(dir.file("plain-file") + "/cache");
  for (int run = 0; run < 2; ++run) {
    int before = ArtLibrary::rasterizations();
    EXPECT_EQ(Pixels("demo/cloud", 80, 40), fresh);
    EXPECT_EQ(ArtLibrary::rasterizations(), before + 1);
  }
}

// Pictures started ahead on worker threads come out as the ones drawn when asked for.
TEST_F(RasterCacheTest, PrefetchedPicturesEqualOnesDrawnOnDemand) {
  const auto wheel = Fresh("demo/wheel", 70, 70);
  const auto cloud = Fresh("demo/cloud", 100, 50);
  for (const std::string& folder : {std::string(), cache}) {
    RasterCache::SetFolder(folder);
    ArtLibrary::Clear();
    ArtLibrary::Prefetch("demo/wheel", 70, 70);
    ArtLibrary::Prefetch("demo/cloud", 100, 50);
    ArtLibrary::Prefetch("demo/no_such_picture", 10, 10);
    EXPECT_EQ(ArtLibrary::Rasterize("demo/wheel", 70, 70)->rgba, wheel);
    EXPECT_EQ(ArtLibrary::Rasterize("demo/cloud", 100, 50)->rgba, cloud);
    EXPECT_EQ(ArtLibrary::Rasterize("demo/no_such_picture", 10, 10), nullptr);
  }
}

// Straight colour from premultiplied, rounded to the nearest and never above 255, in both the
// byte order of CreateTexture and the window's 0xAARRGGBB; clear and opaque pixels keep theirs.
TEST(UnpremultiplyPixels, RoundsEachChannelInBothOrders) {
  struct Case {
    uint32_t premultiplied, straight;
  } cases[] = {
      {0x00000000u, 0x00000000u}, {0xff123456u, 0xff123456u}, {0x80402010u, 0x80804020u},
      {0x01010101u, 0x01ffffffu}, {0x40403f01u, 0x40fffb04u}, {0xfe7f0000u, 0xfe800000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.premultiplied);
    uint32_t argb = 0, rgba = 0;
    UnpremultiplyPixels(&c.premultiplied, 1, &argb, false);
    UnpremultiplyPixels(&c.premultiplied, 1, &rgba, true);
    EXPECT_EQ(argb, c.straight);
    const auto* b = reinterpret_cast<const uint8_t*>(&rgba);
    EXPECT_EQ((uint32_t{b[3]} << 24) | (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2],
              c.straight);
  }
}

// The folder keeps the pictures used last: the oldest go first, down to three quarters of the
// bound, a picture read back counts as used now, and a half-written file of a stopped run goes.
TEST_F(RasterCacheTest, PruningRemovesThePicturesUsedLongestAgo) {
  fs::create_directories(cache);
  const std::vector<uint32_t> pixels(256, 0xff336699u);  // 1 KB and a header a file
  for (uint64_t key = 1; key <= 5; ++key) RasterCache::Store(key, 16, 16, pixels.data());
  const auto now = fs::file_time_type::clock::now();
  // Key 1 is the oldest, key 5 the newest; key 2 is old but read back now.
  for (uint64_t key = 1; key <= 5; ++key)
    fs::last_write_time(RasterCache::PathOf(key), now - std::chrono::hours(10 - key));
  PixelBuffer read;
  ASSERT_TRUE(RasterCache::Load(2, 16, 16, &read));
  std::string stale = RasterCache::PathOf(9) + ".1234.part";
  std::ofstream(stale) << "half";
  fs::last_write_time(stale, now - std::chrono::hours(2));
  std::string writing = RasterCache::PathOf(8) + ".5678.part";
  std::ofstream(writing) << "half";

  const uintmax_t file = fs::file_size(RasterCache::PathOf(1));
  EXPECT_EQ(RasterCache::Prune(file * 10), 1);  // under the bound: only the stale part goes
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(writing));
  // Bound 4 files: down to 3 (the bound's three quarters), the two used longest ago removed.
  EXPECT_EQ(RasterCache::Prune(file * 4), 2);
  for (uint64_t key : {1, 3}) EXPECT_FALSE(fs::exists(RasterCache::PathOf(key))) << key;
  for (uint64_t key : {2, 4, 5}) EXPECT_TRUE(fs::exists(RasterCache::PathOf(key))) << key;
}
