#pragma once
// Vector art turned into textures: authored SVG files under assets/art/ (drawn with librsvg) or
// small shape lists (drawn with cairo), antialiased at the output's pixel density and cached by
// name and size, in memory and, for SVG pictures, on disk between runs (RasterCache). Headless
// without a renderer the sprites still carry their sizes, so layout and visibility work the same;
// only the texture is missing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer2d.h"

/// Straight RGBA bytes (R, G, B, A in memory), rows top to bottom.
struct ArtImage {
  int width = 0, height = 0;
  std::vector<uint32_t> rgba;
  /// The pixel at (x, y) as bytes; {0,0,0,0} outside.
  void At(int x, int y, uint8_t out[4]) const;
};

/// One filled, optionally outlined shape in image pixels (y down).
struct ArtShape {
  enum class Kind { Circle, RoundedRect, Polygon };
  Kind kind = Kind::Circle;
  Vector2 center;               // Circle
  float radius = 0;             // Circle; corner radius of RoundedRect
  Rect rect;                    // RoundedRect
  std::vector<Vector2> points;  // Polygon
  Color fill = Color::white();
  /// A circle fading from fill at the centre to clear at the rim (puffs, glows).
  bool softEdge = false;
  Color outline = Color::clear();
  float outlineWidth = 0;
};

class ArtLibrary {
 public:
  /// Folder that SVG names are read from ("demo/wheel" -> <root>/demo/wheel.svg).
  static void SetRoot(const std::string& folder);
  static const std::string& root();
  /// Raster pixels per world unit for GetSprite; by default the output's pixels per unit of a
  /// camera 14 units high.
  static void SetPixelsPerUnit(float ppu);
  static float pixelsPerUnit();

  /// The picture's own size in SVG pixels; zero when it cannot be read.
  static Vector2 IntrinsicSize(const std::string& name);
  /// The picture drawn to fit width x height (aspect kept, centred); null when the file is
  /// missing or broken (logged once).
  static std::shared_ptr<const ArtImage> Rasterize(const std::string& name, int width, int height);
  static std::shared_ptr<const ArtImage> RasterizeShapes(const std::vector<ArtShape>& shapes,
                                                         int width, int height);
  /// A texture of the picture at that size on the current renderer (null without one).
  static TexturePtr GetTexture(const std::string& name, int width, int height);
  /// A sprite of the picture, unitsHigh world units tall at the current density; the width
  /// follows the picture's aspect. Null when the picture cannot be read.
  static SpritePtr GetSprite(const std::string& name, float unitsHigh,
                             Vector2 pivot = {0.5f, 0.5f});
  /// The same with a constant colour multiplied into the pixels once (cached per colour), so a
  /// tinted picture draws as cheaply as an untinted one.
  static SpritePtr GetTintedSprite(const std::string& name, float unitsHigh, Color tint,
                                   Vector2 pivot = {0.5f, 0.5f});
  /// The same, sized by the picture's own pixels: an SVG 256 px high at 100 pixels per unit
  /// is 2.56 units high (and is still rasterised at the output's density).
  static SpritePtr GetSpriteAtPixelsPerUnit(const std::string& name, float svgPixelsPerUnit,
                                            Vector2 pivot = {0.5f, 0.5f});
  /// A PNG file as a sprite, each pixel made upscale x upscale pixels wide (crisp small
  /// pictures), cached by path. Null, without a log line, when there is no such file.
  static SpritePtr GetPictureSprite(const std::string& pngPath, int upscale = 1);
  /// A sprite of a shape list drawn at width x height pixels (cached under name).
  static SpritePtr GetShapeSprite(const std::string& name, const std::vector<ArtShape>& shapes,
                                  int width, int height, float pixelsPerUnit,
                                  Vector2 pivot = {0.5f, 0.5f});
  /// A sprite over a whole image, uploaded to the current renderer when there is one.
  static SpritePtr MakeSprite(const std::string& name, const ArtImage& image, float pixelsPerUnit,
                              Vector2 pivot = {0.5f, 0.5f});

  /// Starts drawing the picture at width x height on a worker thread (or reading it from the
  /// raster cache there), so that the Rasterize, GetTexture or GetSprite that asks for it later
  /// takes the pixels ready, or waits only for the rest. Pictures already held are skipped.
  static void Prefetch(const std::string& name, int width, int height);
  /// The same for what GetSprite(name, unitsHigh) asks for at the current density.
  static void PrefetchSprite(const std::string& name, float unitsHigh);

  /// Rasterisations done since start (the cache test watches it); a picture read from the
  /// raster cache is not one.
  static int rasterizations();
  /// Drops the cached textures and keeps the pictures (the renderer is going away).
  static void ReleaseTextures();
  /// Drops the cached textures nothing else holds any more; what is asked for again is
  /// rasterised again. Returns how many went.
  static int ReleaseUnusedTextures();
  /// The same, but keeps the most recently asked for of them up to keepBytes of pixels (four
  /// bytes a pixel), so that a scene coming back soon, or art prepared ahead of the scene that
  /// uses it, need not be rasterised again. Returns how many went.
  static int TrimSpareTextures(size_t keepBytes);
  /// Marks the scene on screen as built: what is asked for from now on until the scene goes is
  /// art prepared ahead for the next one, or the scene's own late pictures.
  static void MarkSceneBuilt();
  /// Marks the scene on screen as gone (its objects are on their way out).
  static void MarkSceneGone();
  /// The sweep after a scene change, once the scene that went has let go of its sprites: the
  /// large spare textures it had asked for while it was built go (the preload scene draws the
  /// next battle's ahead); of the other spare ones the most recent stay up to
  /// SPARE_TEXTURE_BYTES, the interface pictures every scene shares among them. Returns how many
  /// went.
  static int ReleaseSceneTextures();
  /// A picture this big (pixel bytes) is a scene's own backdrop rather than shared interface art.
  static constexpr size_t LARGE_TEXTURE_BYTES = size_t{1} << 20;
  /// Pixel bytes of the cached textures nothing else holds.
  static size_t spareTextureBytes();
  /// What a scene change keeps of the spare textures: the preload scene's preparation of a
  /// battle's sky, backdrops and ground at full HD, and the interface pictures, so that the
  /// battle comes in without rasterising them again.
  static constexpr size_t SPARE_TEXTURE_BYTES = size_t{64} << 20;
  /// Forgets every cached picture and texture.
  static void Clear();
};
