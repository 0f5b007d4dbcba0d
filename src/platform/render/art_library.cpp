#include "platform/render/art_library.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <set>

#include "platform/core/log.h"
#include "platform/render/raster_cache.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_renderer.h"
#include "platform/store/asset_folder.h"

namespace {

// Goes up whenever the same source and size would be drawn to other pixels, so that pictures in
// the raster cache from before are drawn again.
constexpr uint64_t RASTER_VERSION = 1;
// The size a picture's own-size record is keyed under in place of a raster size.
constexpr int SIZE_RECORD = -1;

// A picture drawn (or read from the raster cache) in premultiplied 0xAARRGGBB, as cairo draws.
struct Drawn {
  bool ok = false;
  /// Drawn now rather than read from the cache.
  bool fresh = false;
  PixelBuffer pixels;
  std::string error;
  /// What the raster cache had to say (a damaged file, a folder not written).
  std::string cacheNote;
};

struct Entry {
  std::shared_ptr<const ArtImage> image;
  TexturePtr texture;
  Renderer2D* owner = nullptr;
  SpritePtr sprite;
  /// When the texture was last asked for (ArtLibrary's request count).
  uint64_t lastUse = 0;
};

struct Library {
  std::string root = AssetFolder::Root() + "/art";
  float ppu = 0;  // 0: follow the output
  std::map<std::string, Entry> entries;
  std::map<std::string, Vector2> sizes;
  std::set<std::string> failed;
  int rasterizations = 0;
  uint64_t requests = 0;
  /// The request count when the scene on screen had been built, and when the one that went had.
  uint64_t builtAt = 0;
  uint64_t goneBuiltAt = 0;
  /// Content hash of each SVG read (0: unreadable, not cached).
  std::map<std::string, uint64_t> sources;
  /// Pictures drawn on worker threads, by name@WxH, until asked for.
  std::map<std::string, std::future<Drawn>> pending;
};

Library& L() {
  static Library l;
  return l;
}

// The entry's texture was asked for now.
TexturePtr Used(Entry& e) {
  e.lastUse = ++L().requests;
  return e.texture;
}

// Only the library holds the texture: no sprite draws with it and no pixels are kept beside it.
bool Spare(const Entry& e) {
  return e.texture && e.texture.use_count() == 1 && !e.sprite && !e.image;
}

size_t BytesOf(const Texture& t) {
  return static_cast<size_t>(std::max(0, t.width())) *
         static_cast<size_t>(std::max(0, t.height())) * 4;
}

std::string PathOf(const std::string& name) {
  std::string p = L().root + "/" + name;
  if (p.size() < 4 || p.compare(p.size() - 4, 4, ".svg") != 0) p += ".svg";
  return p;
}

void ReportOnce(const std::string& name, const std::string& why) {
  if (L().failed.insert(name).second) Log::Error("Art '", name, "' not drawn: ", why);
}

RsvgHandle* OpenSvg(const std::string& name) {
  std::string path = PathOf(name);
  if (!std::filesystem::exists(path)) {
    ReportOnce(name, "no file " + path);
    return nullptr;
  }
  GError* err = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &err);
  if (!h) {
    ReportOnce(name, err ? err->message : "unreadable SVG");
    if (err) g_error_free(err);
  }
  return h;
}

// Cairo keeps premultiplied native-endian ARGB; an ArtImage holds straight RGBA bytes.
std::shared_ptr<ArtImage> FromCairo(cairo_surface_t* s) {
  cairo_surface_flush(s);
  auto img = std::make_shared<ArtImage>();
  img->width = cairo_image_surface_get_width(s);
  img->height = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  img->rgba.resize(static_cast<size_t>(img->width) * img->height);
  for (int y = 0; y < img->height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    UnpremultiplyPixels(row, static_cast<size_t>(img->width),
                        img->rgba.data() + static_cast<size_t>(y) * img->width, true);
  }
  return img;
}

std::string KeyOf(const std::string& name, int width, int height) {
  return name + "@" + std::to_string(width) + "x" + std::to_string(height);
}

// The raster cache's key of the picture at that size: its file's content, the size and the
// versions of everything that draws it. 0 when the file cannot be read or there is no cache.
uint64_t CacheKey(const std::string& name, int width, int height) {
  if (RasterCache::folder().empty()) return 0;
  auto it = L().sources.find(name);
  if (it == L().sources.end()) {
    uint64_t hash = 0;
    std::ifstream in(PathOf(name), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.good() || in.eof()) hash = RasterCache::Hash(bytes.data(), bytes.size(), 1) | 1;
    it = L().sources.emplace(name, hash).first;
  }
  if (it->second == 0) return 0;
  const uint64_t parts[] = {it->second,
                            static_cast<uint64_t>(width),
                            static_cast<uint64_t>(height),
                            RASTER_VERSION,
                            rsvg_major_version,
                            rsvg_minor_version,
                            rsvg_micro_version,
                            static_cast<uint64_t>(cairo_version())};
  return RasterCache::Hash(parts, sizeof parts) | 1;
}

// The SVG file at width x height, from the raster cache under key (0: not cached) or drawn
// (and stored there). Touches nothing shared but the cache's files, so any thread may run it.
Drawn DrawSvg(const std::string& path, int width, int height, uint64_t key) {
  Drawn d;
  if (key && RasterCache::Load(key, width, height, &d.pixels, &d.cacheNote)) {
    d.ok = true;
    return d;
  }
  GError* err = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &err);
  if (!h) {
    d.error = err ? err->message : "unreadable SVG";
    if (err) g_error_free(err);
    return d;
  }
  // Drawn straight into the pixels kept (clear when first sized): a 32-bit row is exactly
  // width * 4 bytes.
  d.pixels = PixelBuffer(static_cast<size_t>(width) * height);
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(d.pixels.data()),
                                          CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cr = cairo_create(s);
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  d.ok = rsvg_handle_render_document(h, cr, &viewport, &err);
  if (!d.ok) {
    d.error = err ? err->message : "render failed";
    if (err) g_error_free(err);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  g_object_unref(h);
  if (!d.ok) {
    d.pixels.clear();
    return d;
  }
  d.fresh = true;
  if (key) {
    std::string note;
    RasterCache::Store(key, width, height, d.pixels.data(), &note);
    if (!note.empty()) d.cacheNote += (d.cacheNote.empty() ? "" : "; ") + note;
  }
  return d;
}

// The picture's premultiplied pixels at that size: what a prefetch made of it, else the raster
// cache's copy, else drawn now. False (reported once) when the file is missing or broken.
bool PremultipliedPixels(const std::string& name, int width, int height, PixelBuffer* out) {
  Drawn d;
  if (auto it = L().pending.find(KeyOf(name, width, height)); it != L().pending.end()) {
    d = it->second.get();
    L().pending.erase(it);
  } else {
    std::string path = PathOf(name);
    if (!std::filesystem::exists(path)) {
      ReportOnce(name, "no file " + path);
      return false;
    }
    d = DrawSvg(path, width, height, CacheKey(name, width, height));
  }
  if (!d.cacheNote.empty()) Log::Debug(d.cacheNote);
  if (!d.ok) {
    ReportOnce(name, d.error);
    return false;
  }
  if (d.fresh) ++L().rasterizations;
  *out = std::move(d.pixels);
  return true;
}

void SetSource(cairo_t* cr, Color c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void PathOfShape(cairo_t* cr, const ArtShape& s) {
  switch (s.kind) {
    case ArtShape::Kind::Circle:
      cairo_arc(cr, s.center.x, s.center.y, s.radius, 0, 2 * PI);
      break;
    case ArtShape::Kind::RoundedRect: {
      double r = std::min<double>(s.radius, std::min(s.rect.width, s.rect.height) / 2);
      double x = s.rect.x, y = s.rect.y, w = s.rect.width, h = s.rect.height;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
      cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
      cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
      cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
      cairo_close_path(cr);
      break;
    }
    case ArtShape::Kind::Polygon:
      for (size_t i = 0; i < s.points.size(); ++i) {
        if (i == 0)
          cairo_move_to(cr, s.points[i].x, s.points[i].y);
        else
          cairo_line_to(cr, s.points[i].x, s.points[i].y);
      }
      cairo_close_path(cr);
      break;
  }
}

}  // namespace

void ArtImage::At(int x, int y, uint8_t out[4]) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  std::memcpy(out, &rgba[static_cast<size_t>(y) * width + x], 4);
}

void ArtLibrary::SetRoot(const std::string& folder) {
  L().root = folder;
  Clear();
}

const std::string& ArtLibrary::root() {
  return L().root;
}

void ArtLibrary::SetPixelsPerUnit(float ppu) {
  L().ppu = ppu;
}

float ArtLibrary::pixelsPerUnit() {
  if (L().ppu > 0) return L().ppu;
  return static_cast<float>(RenderSystem::outputHeight()) / 14.0f;
}

Vector2 ArtLibrary::IntrinsicSize(const std::string& name) {
  auto it = L().sizes.find(name);
  if (it != L().sizes.end()) return it->second;
  Vector2 size;
  // The size is kept in the raster cache as well, as a two-texel record: reading a backdrop's
  // SVG only to learn its size costs as much as a small picture.
  const uint64_t key = CacheKey(name, SIZE_RECORD, SIZE_RECORD);
  PixelBuffer record;
  std::string note;
  if (key && RasterCache::Load(key, 2, 1, &record, &note)) {
    std::memcpy(&size.x, &record[0], 4);
    std::memcpy(&size.y, &record[1], 4);
    L().sizes[name] = size;
    return size;
  }
  if (!note.empty()) Log::Debug(note);
  if (RsvgHandle* h = OpenSvg(name)) {
    double w = 0, hh = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh)) {
      gboolean hasW, hasH, hasVb;
      RsvgLength lw, lh;
      RsvgRectangle vb;
      rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasVb, &vb);
      if (hasVb) w = vb.width, hh = vb.height;
    }
    size = {static_cast<float>(w), static_cast<float>(hh)};
    g_object_unref(h);
    if (key && size.x > 0 && size.y > 0) {
      record.assign(2, 0);
      std::memcpy(&record[0], &size.x, 4);
      std::memcpy(&record[1], &size.y, 4);
      note.clear();
      RasterCache::Store(key, 2, 1, record.data(), &note);
      if (!note.empty()) Log::Debug(note);
    }
  }
  L().sizes[name] = size;
  return size;
}

namespace {
bool PixelSize(const std::string& name, float unitsHigh, int* w, int* h);
}  // namespace

std::shared_ptr<const ArtImage> ArtLibrary::Rasterize(const std::string& name, int width,
                                                      int height) {
  if (width <= 0 || height <= 0) return nullptr;
  std::string key = KeyOf(name, width, height);
  auto& e = L().entries[key];
  if (e.image) return e.image;
  PixelBuffer pixels;
  if (!PremultipliedPixels(name, width, height, &pixels)) {
    L().entries.erase(key);
    return nullptr;
  }
  auto img = std::make_shared<ArtImage>();
  img->width = width;
  img->height = height;
  img->rgba.resize(pixels.size());
  UnpremultiplyPixels(pixels.data(), pixels.size(), img->rgba.data(), true);
  L().entries[key].image = img;
  return img;
}

void ArtLibrary::Prefetch(const std::string& name, int width, int height) {
  if (width <= 0 || height <= 0) return;
  std::string key = KeyOf(name, width, height);
  if (L().pending.count(key)) return;
  // Held already: the picture itself, or a tinted copy of it ("name@WxH*r,g,b,a").
  for (auto it = L().entries.lower_bound(key);
       it != L().entries.end() && it->first.compare(0, key.size(), key) == 0; ++it) {
    if (it->first.size() != key.size() && it->first[key.size()] != '*') continue;
    const Entry& e = it->second;
    if (e.image || (e.texture && e.owner == RenderSystem::renderer())) return;
  }
  std::string path = PathOf(name);
  if (!std::filesystem::exists(path)) return;  // reported when it is asked for
  uint64_t cacheKey = CacheKey(name, width, height);
  L().pending.emplace(key, std::async(std::launch::async, DrawSvg, path, width, height, cacheKey));
}

void ArtLibrary::PrefetchSprite(const std::string& name, float unitsHigh) {
  int w = 0, h = 0;
  if (PixelSize(name, unitsHigh, &w, &h)) Prefetch(name, w, h);
}

std::shared_ptr<const ArtImage> ArtLibrary::RasterizeShapes(const std::vector<ArtShape>& shapes,
                                                            int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  for (const ArtShape& shape : shapes) {
    PathOfShape(cr, shape);
    if (shape.softEdge && shape.kind == ArtShape::Kind::Circle) {
      cairo_pattern_t* g = cairo_pattern_create_radial(
          shape.center.x, shape.center.y, 0, shape.center.x, shape.center.y, shape.radius);
      Color c = shape.fill;
      cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
      cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
    } else {
      SetSource(cr, shape.fill);
      cairo_fill_preserve(cr);
    }
    if (shape.outlineWidth > 0 && shape.outline.a > 0) {
      SetSource(cr, shape.outline);
      cairo_set_line_width(cr, shape.outlineWidth);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    } else {
      cairo_new_path(cr);
    }
  }
  cairo_destroy(cr);
  auto img = FromCairo(s);
  cairo_surface_destroy(s);
  ++L().rasterizations;
  return img;
}

namespace {

// Pixels of a picture unitsHigh world units tall at the current density, keeping its aspect.
bool PixelSize(const std::string& name, float unitsHigh, int* w, int* h) {
  Vector2 own = ArtLibrary::IntrinsicSize(name);
  if (own.x <= 0 || own.y <= 0 || unitsHigh <= 0) return false;
  *h = std::max(1, static_cast<int>(std::lround(unitsHigh * ArtLibrary::pixelsPerUnit())));
  *w = std::max(1, static_cast<int>(std::lround(*h * own.x / own.y)));
  return true;
}

}  // namespace

TexturePtr ArtLibrary::GetTexture(const std::string& name, int width, int height) {
  Renderer2D* r = RenderSystem::renderer();
  if (!r || width <= 0 || height <= 0) return nullptr;
  std::string key = KeyOf(name, width, height);
  if (auto it = L().entries.find(key);
      it != L().entries.end() && it->second.texture && it->second.owner == r)
    return Used(it->second);
  auto& e = L().entries[key];
  if (e.image) {
    e.texture = r->CreateTexture(width, height, e.image->rgba.data());
  } else {
    // Straight from the rasteriser's format: no straight-colour copy in between.
    PixelBuffer pixels;
    if (!PremultipliedPixels(name, width, height, &pixels)) {
      L().entries.erase(key);
      return nullptr;
    }
    e.texture = r->CreatePremultipliedTexture(width, height, std::move(pixels));
  }
  e.owner = r;
  e.sprite.reset();
  // The texture keeps its own copy: holding the pixels as well would double what every picture
  // costs (a backdrop layer at 1080p is tens of megabytes).
  e.image.reset();
  return Used(e);
}

SpritePtr ArtLibrary::GetSprite(const std::string& name, float unitsHigh, Vector2 pivot) {
  int w = 0, h = 0;
  if (!PixelSize(name, unitsHigh, &w, &h)) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  if (RenderSystem::renderer()) {
    sprite->texture = GetTexture(name, w, h);
    if (!sprite->texture) return nullptr;
  } else if (!Rasterize(name, w, h)) {
    return nullptr;  // nothing to draw on yet, but the picture must at least be readable
  }
  sprite->name = name;
  sprite->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = h / unitsHigh;
  return sprite;
}

SpritePtr ArtLibrary::GetTintedSprite(const std::string& name, float unitsHigh, Color tint,
                                      Vector2 pivot) {
  if (tint == Color::white()) return GetSprite(name, unitsHigh, pivot);
  int w = 0, h = 0;
  if (!PixelSize(name, unitsHigh, &w, &h)) return nullptr;
  auto channel = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  const uint32_t f[4] = {channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
  std::string base = name + "@" + std::to_string(w) + "x" + std::to_string(h);
  std::string key = base + "*" + std::to_string(f[0]) + "," + std::to_string(f[1]) + "," +
                    std::to_string(f[2]) + "," + std::to_string(f[3]);
  auto sprite = std::make_shared<Sprite>();
  Renderer2D* r = RenderSystem::renderer();
  auto& e = L().entries[key];
  if (r && e.texture && e.owner == r) {
    sprite->texture = Used(e);
  } else {
    auto img = Rasterize(name, w, h);
    if (!img) {
      L().entries.erase(key);
      return nullptr;
    }
    if (r) {
      std::vector<uint32_t> px = img->rgba;
      for (uint32_t& p : px) {
        auto* b = reinterpret_cast<uint8_t*>(&p);
        for (int k = 0; k < 4; ++k) b[k] = static_cast<uint8_t>((b[k] * f[k] + 127) / 255);
      }
      auto& entry = L().entries[key];
      entry.texture = r->CreateTexture(w, h, px.data());
      entry.owner = r;
      sprite->texture = Used(entry);
      // Only the tinted texture is needed from here on.
      if (auto it = L().entries.find(base); it != L().entries.end() && !it->second.texture)
        L().entries.erase(it);
    }
  }
  sprite->name = name;
  sprite->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = h / unitsHigh;
  return sprite;
}

SpritePtr ArtLibrary::GetSpriteAtPixelsPerUnit(const std::string& name, float svgPixelsPerUnit,
                                               Vector2 pivot) {
  Vector2 own = IntrinsicSize(name);
  if (own.y <= 0 || svgPixelsPerUnit <= 0) return nullptr;
  return GetSprite(name, own.y / svgPixelsPerUnit, pivot);
}

SpritePtr ArtLibrary::MakeSprite(const std::string& name, const ArtImage& image,
                                 float pixelsPerUnit, Vector2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  if (Renderer2D* r = RenderSystem::renderer())
    sprite->texture = r->CreateTexture(image.width, image.height, image.rgba.data());
  sprite->rect = {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return sprite;
}

SpritePtr ArtLibrary::GetPictureSprite(const std::string& pngPath, int upscale) {
  upscale = std::clamp(upscale, 1, 16);
  std::string key = "png:" + pngPath + "@" + std::to_string(upscale);
  if (L().failed.count(key)) return nullptr;
  auto& e = L().entries[key];
  Renderer2D* r = RenderSystem::renderer();
  if (e.sprite && e.owner == r) return e.sprite;
  if (!e.image) {
    std::error_code ec;
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!std::filesystem::is_regular_file(pngPath, ec) ||
        !LoadPngPixels(pngPath, &pixels, &w, &h)) {
      L().entries.erase(key);
      L().failed.insert(key);
      return nullptr;
    }
    auto image = std::make_shared<ArtImage>();
    image->width = w * upscale;
    image->height = h * upscale;
    image->rgba.resize(static_cast<size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x)
        image->rgba[static_cast<size_t>(y) * image->width + x] =
            pixels[static_cast<size_t>(y / upscale) * w + x / upscale];
    e.image = image;
  }
  e.sprite = MakeSprite(pngPath, *e.image, 100);
  e.owner = r;
  return e.sprite;
}

SpritePtr ArtLibrary::GetShapeSprite(const std::string& name, const std::vector<ArtShape>& shapes,
                                     int width, int height, float pixelsPerUnit, Vector2 pivot) {
  std::string key = "shapes:" + name + "@" + std::to_string(width) + "x" + std::to_string(height);
  auto& e = L().entries[key];
  Renderer2D* r = RenderSystem::renderer();
  if (e.sprite && e.owner == r && e.sprite->pivot == pivot &&
      e.sprite->pixelsPerUnit == pixelsPerUnit)
    return e.sprite;
  if (!e.image) e.image = RasterizeShapes(shapes, width, height);
  if (!e.image) return nullptr;
  e.sprite = MakeSprite(name, *e.image, pixelsPerUnit, pivot);
  e.owner = r;
  return e.sprite;
}

int ArtLibrary::rasterizations() {
  return L().rasterizations;
}

void ArtLibrary::Clear() {
  L().pending.clear();
  L().sources.clear();
  L().entries.clear();
  L().sizes.clear();
  L().failed.clear();
}

int ArtLibrary::ReleaseUnusedTextures() {
  return TrimSpareTextures(0);
}

int ArtLibrary::TrimSpareTextures(size_t keepBytes) {
  std::vector<std::map<std::string, Entry>::iterator> spare;
  for (auto it = L().entries.begin(); it != L().entries.end(); ++it)
    if (Spare(it->second)) spare.push_back(it);
  // The most recently asked for stay; shape sprites are small and always kept.
  std::sort(spare.begin(), spare.end(),
            [](const auto& a, const auto& b) { return a->second.lastUse > b->second.lastUse; });
  size_t kept = 0;
  int released = 0;
  bool full = false;
  for (auto it : spare) {
    size_t bytes = BytesOf(*it->second.texture);
    // Once one does not fit, every older one goes too: a small old picture is no likelier to be
    // asked for again than a big one.
    full = full || kept + bytes > keepBytes;
    if (!full) {
      kept += bytes;
      continue;
    }
    L().entries.erase(it);
    ++released;
  }
  return released;
}

void ArtLibrary::MarkSceneBuilt() {
  L().builtAt = L().requests;
}

void ArtLibrary::MarkSceneGone() {
  L().goneBuiltAt = L().builtAt;
}

int ArtLibrary::ReleaseSceneTextures() {
  int released = 0;
  for (auto it = L().entries.begin(); it != L().entries.end();) {
    if (Spare(it->second) && it->second.lastUse <= L().goneBuiltAt &&
        BytesOf(*it->second.texture) >= LARGE_TEXTURE_BYTES) {
      it = L().entries.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released + TrimSpareTextures(SPARE_TEXTURE_BYTES);
}

size_t ArtLibrary::spareTextureBytes() {
  size_t bytes = 0;
  for (const auto& [key, e] : L().entries)
    if (Spare(e)) bytes += BytesOf(*e.texture);
  return bytes;
}

void ArtLibrary::ReleaseTextures() {
  for (auto& [key, e] : L().entries) {
    e.texture.reset();
    e.sprite.reset();
    e.owner = nullptr;
  }
}
