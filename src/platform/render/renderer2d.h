#pragma once
// What drawing code (world renderers, the interface layer, effects) asks of the renderer.
// One implementation draws with SDL2: into a window, or into an offscreen surface headless.
// Coordinates are output pixels, y down, origin at the top left.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/core/math.h"

/// An image the renderer can draw; made by Renderer2D::CreateTexture.
class Texture {
 public:
  virtual ~Texture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

/// A region of a texture with its placement rules.
struct Sprite {
  std::string name;
  TexturePtr texture;
  /// Pixel rectangle inside the texture.
  Rect rect;
  /// 0..1 inside rect; (0.5, 0.5) is the centre.
  Vector2 pivot{0.5f, 0.5f};
  /// Texture pixels per world unit (world renderers) .
  float pixelsPerUnit = 100;
  /// Nine-slice borders in texture pixels: left, bottom, right, top (interface panels).
  float border[4] = {0, 0, 0, 0};
};
using SpritePtr = std::shared_ptr<const Sprite>;

struct Vertex2D {
  Vector2 position;  // output pixels
  Color color;
  Vector2 uv;  // 0..1 texture coordinates
};

enum class BlendMode { Alpha, Additive };

/// Takes memory that is zero without being written (calloc: large blocks come as fresh pages
/// the system clears as they are first touched) and leaves an element made without a value as
/// the memory holds it, so a picture-sized buffer sized once costs no clearing pass. Sizing a
/// buffer up again after shrinking it keeps the old values.
template <class T>
struct FreshZeroAllocator {
  using value_type = T;
  FreshZeroAllocator() = default;
  template <class U>
  explicit FreshZeroAllocator(const FreshZeroAllocator<U>& /*other*/) {}
  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t /*n*/) { std::free(p); }
  template <class U>
  void construct(U* /*p*/) noexcept {}
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  friend bool operator==(const FreshZeroAllocator&, const FreshZeroAllocator&) { return true; }
};
/// Picture pixels that are zero (clear) when the buffer is first sized.
using PixelBuffer = std::vector<uint32_t, FreshZeroAllocator<uint32_t>>;

/// Premultiplied 0xAARRGGBB to straight colour, each channel rounded to the nearest: as RGBA
/// bytes (R, G, B, A in memory) when rgbaBytes, else as straight 0xAARRGGBB. out may be in.
void UnpremultiplyPixels(const uint32_t* in, size_t count, uint32_t* out, bool rgbaBytes);

class Renderer2D {
 public:
  virtual ~Renderer2D() = default;
  /// Straight (not premultiplied) RGBA8 pixels, rows top to bottom; each uint32_t holds the
  /// bytes R, G, B, A in memory order (SDL_PIXELFORMAT_RGBA32).
  virtual TexturePtr CreateTexture(int width, int height, const uint32_t* rgba) = 0;
  /// The same from premultiplied 0xAARRGGBB pixels (what vector art is drawn in), taken over
  /// so a renderer that keeps that format need not copy or convert them. By default they are
  /// made straight RGBA and given to CreateTexture.
  virtual TexturePtr CreatePremultipliedTexture(int width, int height, PixelBuffer&& argb);
  /// Triangles; texture may be null for flat colour. indices may be empty (then every three
  /// vertices make a triangle).
  virtual void DrawTriangles(const TexturePtr& texture, const Vertex2D* vertices, int vertexCount,
                             const int* indices, int indexCount,
                             BlendMode blend = BlendMode::Alpha) = 0;
  /// A textured quad between four corners (top left, top right, bottom right, bottom left).
  void DrawQuad(const TexturePtr& texture, const Vector2 corners[4], Rect uv, Color tint,
                BlendMode blend = BlendMode::Alpha);
  void FillRect(Rect r, Color c);
  /// Clipping rectangle in output pixels; null clears it.
  virtual void SetClip(const Rect* clip) = 0;
  /// Output size in pixels (window drawable or offscreen target).
  virtual int outputWidth() const = 0;
  virtual int outputHeight() const = 0;
};
