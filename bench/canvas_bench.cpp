// The offscreen rasteriser's costly shapes at 1920x1080, each as a battle frame has it:
//  - a terrain rim: a strip along a slope, every piece sheared only vertically,
//  - explosion flashes: large turned pictures,
//  - fire puffs: many small pictures scaled up and tinted,
//  - a layered backdrop: a full-view sky, three opaque hills and a ground over them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/software_canvas.h"

namespace {

// Each benchmark builds its textures and triangle lists once, before timing, and passes Frame a
// callable that only issues DrawTriangles calls. Frame runs that callable between a clear and
// Finish, so the measured time is pure drawing. Quad and Turned append to a vertex list and an
// index list that grow together, four vertices and six indices per quad. The draw calls rely on
// that fixed layout when they slice the lists into batches.
constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr float PIECE = 24;

// Straight RGBA bytes as SoftwareTexture takes them.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  // Red sits in the lowest byte. Nothing is masked, so a component above 255 would spill into the
  // next channel; callers keep theirs in range.
  return r | (g << 8) | (b << 16) | (a << 24);
}

// Grass over earth: ragged blades on top, an opaque body below.
SoftwareTexture RimTexture() {
  const int w = 395, h = 74;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The two sines move the blade edge by less than 16 rows around 18, so every column is
      // opaque from row 34 down. At x = 0 the edge is 18: rows 0 to 14 are clear, 15 to 17 half
      // covered, 18 onward solid.
      int blade = 18 + static_cast<int>(10 * std::sin(x * 0.9f) + 6 * std::sin(x * 0.23f));
      uint32_t a = y >= blade ? 255u : (y + 3 >= blade ? 120u : 0u);
      px[static_cast<size_t>(y) * w + x] = Rgba(60 + y, 150, 40, a);
    }
  return SoftwareTexture(w, h, px.data());
}

// A round soft blob: clear corners, an opaque core, a fading rim.
SoftwareTexture BlobTexture(int size) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  // The centre lies between pixels for an even size (84.5 for 170). A size of 1 would make it zero
  // and the division below meaningless.
  float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x - c, y - c) / c;
      // Opaque up to two thirds of the radius, then fading linearly to nothing at d = 1. Corners
      // reach d of about 1.41, which the clamp turns into zero alpha.
      float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
      px[static_cast<size_t>(y) * size + x] =
          Rgba(250, 200 - static_cast<uint32_t>(d * 100), 90, static_cast<uint32_t>(a * 255));
    }
  return SoftwareTexture(size, size, px.data());
}

SoftwareTexture Opaque(int w, int h, uint32_t seed) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < px.size(); ++i) px[i] = Rgba((i * seed) & 255, (i >> 8) & 255, 90, 255);
  return SoftwareTexture(w, h, px.data());
}

void Quad(std::vector<Vertex2D>* v, std::vector<int>* idx, const Vector2 p[4], const Vector2 uv[4],
          Color c) {
  // Taken before the vertices are pushed, so the indices count from the start of the whole list.
  // Corners must come in order around the quad, since both triangles share the diagonal from 0 to
  // 2.
  int base = static_cast<int>(v->size());
  for (int k = 0; k < 4; ++k) v->push_back({p[k], c, uv[k]});
  idx->insert(idx->end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A picture of size px centred at (x, y), turned by deg.
void Turned(std::vector<Vertex2D>* v, std::vector<int>* idx, float x, float y, float size,
            float deg, Color c) {
  float r = deg * 3.14159265f / 180, h = size / 2;
  // Half-side vectors at right angles to each other, so the picture stays square at any angle.
  // With size 120 and no turn they are (60, 0) and (0, 60).
  Vector2 ax{std::cos(r) * h, std::sin(r) * h}, ay{-ax.y, ax.x};
  Vector2 p[4] = {Vector2{x, y} - ax - ay, Vector2{x, y} + ax - ay, Vector2{x, y} + ax + ay,
                  Vector2{x, y} - ax + ay};
  Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Quad(v, idx, p, uv, c);
}

template <class F>
void Frame(benchmark::State& state, F&& draw) {
  SoftwareCanvas canvas(WIDTH, HEIGHT);
  canvas.SetBanded(true);
  for (auto _ : state) {
    // Clearing every iteration stops the alpha layers from piling up over the previous frame.
    // Finish is inside the loop too, so work left until then is counted.
    canvas.Clear(Color(0.5f, 0.7f, 0.9f));
    draw(canvas);
    canvas.Finish();
  }
}

void BM_CanvasRimStrip(benchmark::State& state) {
  SoftwareTexture tex = RimTexture();
  // Pieces of about 24 px along a rolling slope, the texture repeating every 395 px.
  std::vector<Vertex2D> v;
  std::vector<int> idx;
  auto top = [](float x) { return 600 + 90 * std::sin(x / 300); };
  for (float x = -10; x < WIDTH + 10; x += PIECE) {
    float x1 = x + PIECE;
    float u0 = x / 395, u1 = x1 / 395;
    u0 -= std::floor(u0);
    // The right end is derived from the wrapped left end and may pass 1. At x = -10, u0 becomes
    // about 0.975 and u1 about 1.035; wrapping both ends separately would run that piece backwards
    // through the picture.
    u1 = u0 + PIECE / 395.0f;
    // Both sides stay vertical and 74 px tall, the texture's own height, so the slope shears the
    // piece without scaling it.
    Vector2 p[4] = {{x, top(x)}, {x1, top(x1)}, {x1, top(x1) + 74}, {x, top(x) + 74}};
    Vector2 uv[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
    Quad(&v, &idx, p, uv, Color::white());
  }
  Frame(state, [&](SoftwareCanvas& c) {
    c.DrawTriangles(&tex, v.data(), static_cast<int>(v.size()), idx.data(),
                    static_cast<int>(idx.size()), BlendMode::Alpha);
  });
}
BENCHMARK(BM_CanvasRimStrip)->Unit(benchmark::kMicrosecond);

void BM_CanvasTurnedFlashes(benchmark::State& state) {
  SoftwareTexture tex = BlobTexture(170);
  std::vector<Vertex2D> v;
  std::vector<int> idx;
  for (int i = 0; i < 8; ++i)
    Turned(&v, &idx, 400 + 110.0f * i, 620, 120 + 12.0f * i, 23.0f + 41 * i,
           Color(1, 1, 1, 0.3f + 0.08f * i));
  Frame(state, [&](SoftwareCanvas& c) {
    // One call per flash. The first quad's indices (0 to 3) serve them all because the vertex
    // pointer moves on by four instead.
    for (int i = 0; i < 8; ++i)
      c.DrawTriangles(&tex, v.data() + 4 * i, 4, idx.data(), 6, BlendMode::Alpha);
  });
}
BENCHMARK(BM_CanvasTurnedFlashes)->Unit(benchmark::kMicrosecond);

void BM_CanvasScaledPuffs(benchmark::State& state) {
  SoftwareTexture tex = BlobTexture(62);
  std::vector<Vertex2D> v;
  std::vector<int> idx;
  for (int i = 0; i < 144; ++i) {
    // The remainders scatter sizes from 40 to 129 px, and the positions below, without a random
    // generator, so each run draws the same puffs.
    float size = 40 + static_cast<float>((i * 37) % 90);
    Turned(&v, &idx, 300 + static_cast<float>((i * 53) % 900),
           560 + static_cast<float>((i * 29) % 160), size, 0,
           Color(1, 0.6f + 0.002f * i, 0.3f, 0.4f + 0.003f * i));
  }
  Frame(state, [&](SoftwareCanvas& c) {
    // Eight batches of 18 puffs: 72 vertices and 108 indices each. These numbers must change
    // together with the 144 above.
    for (int e = 0; e < 8; ++e)
      c.DrawTriangles(&tex, v.data() + 72 * e, 72, idx.data(), 108, BlendMode::Alpha);
  });
}
BENCHMARK(BM_CanvasScaledPuffs)->Unit(benchmark::kMicrosecond);

void BM_CanvasLayeredBackdrop(benchmark::State& state) {
  SoftwareTexture sky = Opaque(2194, 1234, 7);
  SoftwareTexture hill = Opaque(2844, 711, 13);
  SoftwareTexture ground = Opaque(197, 197, 3);
  Vector2 fullUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<Vertex2D> back;
  std::vector<int> backIdx;
  Vector2 skyAt[4] = {
      {-40, -30}, {WIDTH + 40.0f, -30}, {WIDTH + 40.0f, HEIGHT + 30.0f}, {-40, HEIGHT + 30.0f}};
  // The sky has to be the first quad in the list, with the hills after it; the draw calls below
  // pick them by position.
  Quad(&back, &backIdx, skyAt, fullUv, Color::white());
  for (int i = 0; i < 3; ++i) {
    float y = 300 + 120.0f * i;
    // Each hill is 2844 by 711 px, the same as its texture, and still spans the full view after
    // the last shift, from -400 to 2444.
    Vector2 at[4] = {{-300.0f - 50 * i, y},
                     {2544.0f - 50 * i, y},
                     {2544.0f - 50 * i, y + 711},
                     {-300.0f - 50 * i, y + 711}};
    Quad(&back, &backIdx, at, fullUv, Color::white());
  }
  // The ground: columns 24 px wide cut at the tile grid, as the terrain sends them.
  std::vector<Vertex2D> fill;
  std::vector<int> fillIdx;
  for (int x = 0; x < WIDTH; x += 24)
    for (int y = 640; y < HEIGHT; y += 197) {
      float u0 = static_cast<float>(x % 197) / 197, u1 = u0 + 24.0f / 197;
      // Cuts the last row at the bottom of the view: at y = 1034 only 46 px remain, so v1 is about
      // 0.23 and the quad shrinks with it, leaving the texture unsquashed.
      float v1 = std::min(1.0f, static_cast<float>(HEIGHT - y) / 197);
      Vector2 p[4] = {{static_cast<float>(x), static_cast<float>(y)},
                      {x + 24.0f, static_cast<float>(y)},
                      {x + 24.0f, y + 197 * v1},
                      {static_cast<float>(x), y + 197 * v1}};
      Vector2 uv[4] = {{u0, 0}, {u1, 0}, {u1, v1}, {u0, v1}};
      Quad(&fill, &fillIdx, p, uv, Color::white());
    }
  Frame(state, [&](SoftwareCanvas& c) {
    // Drawn back to front, so the opaque layers cover one another and the cost of overdraw is part
    // of the measurement.
    c.DrawTriangles(&sky, back.data(), 4, backIdx.data(), 6, BlendMode::Alpha);
    for (int i = 1; i < 4; ++i)
      c.DrawTriangles(&hill, back.data() + 4 * i, 4, backIdx.data(), 6, BlendMode::Alpha);
    c.DrawTriangles(&ground, fill.data(), static_cast<int>(fill.size()), fillIdx.data(),
                    static_cast<int>(fillIdx.size()), BlendMode::Alpha);
  });
}
BENCHMARK(BM_CanvasLayeredBackdrop)->Unit(benchmark::kMicrosecond);

}  // namespace
