/*
 * Draws either through an SDL window renderer or, headless, through a software canvas; whether
 * canvas_ is set decides the path. A frame starts with Clear, which picks full size or a smaller
 * target and sets the toTarget factors; draws and clips are given in full output pixels and mapped
 * by them. Finish ends the frame: it stretches a smaller target over the window, or runs the draws
 * the canvas has gathered. Present then shows a window's frame, and ReadPixels hands back pixels
 * at full size. SDL textures carry their renderer's life token, so one left from an earlier window
 * is neither drawn nor freed twice.
 */
#include "platform/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/screen.h"
#include "platform/render/software_canvas.h"
#include "platform/render/x11_window_watch.h"

namespace {

// The weak token ties the SDL texture to its renderer without prolonging that renderer's life, so
// a TexturePtr may be held after the window has closed.
class SdlTexture final : public Texture {
 public:
  SdlTexture(SDL_Texture* t, int w, int h, std::weak_ptr<char> owner)
      : texture(t), w_(w), h_(h), owner_(std::move(owner)) {}
  ~SdlTexture() override {
    // The renderer frees its textures itself when it goes first.
    if (!owner_.expired()) SDL_DestroyTexture(texture);
  }
  int width() const override { return w_; }
  int height() const override { return h_; }
  /// Made by the renderer whose life token this is (a texture of a closed window is not).
  bool OwnedBy(const std::shared_ptr<char>& life) const { return owner_.lock() == life; }
  SDL_Texture* texture;

 private:
  int w_, h_;
  std::weak_ptr<char> owner_;
};

// Clamped first, so colours outside 0..1 do not wrap around; 0.5 becomes 127.5 and rounds to 128.
Uint8 ToByte(float c) {
  return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// Stretches straight RGBA pixels of sw x sh over dw x dh, filtered between the four nearest
// source pixels (pixel centres matched), so a frame rendered small is soft rather than blocky.
void StretchRgba(const std::vector<uint32_t>& src, int sw, int sh, std::vector<uint32_t>* dst,
                 int dw, int dh) {
  dst->assign(static_cast<size_t>(dw) * dh, 0);
  const auto* in = reinterpret_cast<const uint8_t*>(src.data());
  auto* out = reinterpret_cast<uint8_t*>(dst->data());
  float fx = static_cast<float>(sw) / dw, fy = static_cast<float>(sh) / dh;
  for (int y = 0; y < dh; ++y) {
    // Going from 2 rows to 4, fy is 0.5: row 1 maps to 1.5 * 0.5 - 0.5 = 0.25, a quarter of the
    // way from source row 0 to row 1. The clamp keeps edge rows from reaching outside the picture.
    float sy = std::clamp((y + 0.5f) * fy - 0.5f, 0.0f, static_cast<float>(sh - 1));
    int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, sh - 1);
    float ty = sy - y0;
    for (int x = 0; x < dw; ++x) {
      float sx = std::clamp((x + 0.5f) * fx - 0.5f, 0.0f, static_cast<float>(sw - 1));
      int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, sw - 1);
      float tx = sx - x0;
      const uint8_t* a = in + (static_cast<size_t>(y0) * sw + x0) * 4;
      const uint8_t* b = in + (static_cast<size_t>(y0) * sw + x1) * 4;
      const uint8_t* c = in + (static_cast<size_t>(y1) * sw + x0) * 4;
      const uint8_t* d = in + (static_cast<size_t>(y1) * sw + x1) * 4;
      uint8_t* o = out + (static_cast<size_t>(y) * dw + x) * 4;
      for (int k = 0; k < 4; ++k) {
        float top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
        o[k] = static_cast<uint8_t>(std::lround(top + (bottom - top) * ty));
      }
    }
  }
}

bool EnsureImageLib() {
  static bool ok = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  return ok;
}

}  // namespace

// Returns null when the window path fails. The half-built renderer is then destroyed by its
// unique_ptr, and the destructor undoes just the steps that got done, so a new step here needs its
// undoing there.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererDef& def) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  int w = std::max(1, def.width), h = std::max(1, def.height);
  if (def.headless) {
    r->canvas_ = std::make_unique<SoftwareCanvas>(w, h);
    r->canvas_->SetBanded(true);
    return r;
  } else {
    // SDL reads the class from the environment when the video subsystem starts.
    if (!def.windowClass.empty()) {
      // The final 0 leaves a value already in the environment as it is.
      setenv("SDL_VIDEO_X11_WMCLASS", def.windowClass.c_str(), 0);
      setenv("SDL_VIDEO_WAYLAND_WMCLASS", def.windowClass.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error("Video not started: ", SDL_GetError());
      return nullptr;
    }
    // Set only after the start succeeded, so the destructor's quit matches exactly one init.
    r->ownsVideo_ = true;
    // SDL reads this hint when a texture is made, so it is set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    r->fullscreen_ = def.fullscreen;
    r->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  w, h, flags);
    if (!r->window_) {
      Log::Error("Window not made: ", SDL_GetError());
      return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, rflags);
    if (!r->renderer_) {
      Log::Warning("No accelerated renderer (", SDL_GetError(), "); drawing in software");
      r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
      Log::Error("Renderer not made: ", SDL_GetError());
      return nullptr;
    }
    r->vsync_ = def.vsync;
    WatchX11Window(r->window_, [] {
      Log::Warning("The window was destroyed from outside; closing the game");
      Engine::Get().RequestQuit();
    });
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  return r;
}

SdlRenderer::~SdlRenderer() {
  life_.reset();  // textures still held elsewhere must not free theirs
  // Once the X window is gone, the SDL teardown is skipped whole, video subsystem included.
  if (X11WindowGone()) return;
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TexturePtr SdlRenderer::CreateTexture(int width, int height, const uint32_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  if (canvas_) {
    ++texturesCreated_;
    return std::make_shared<SoftwareTexture>(width, height, rgba);
  }
  // Upload expects ARGB8888, so the RGBA bytes are reordered into a copy; the caller's pixels stay
  // untouched.
  std::vector<uint32_t> converted(static_cast<size_t>(width) * height);
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4,
                    SDL_PIXELFORMAT_ARGB8888, converted.data(), width * 4);
  return Upload(width, height, converted.data());
}

TexturePtr SdlRenderer::CreatePremultipliedTexture(int width, int height, PixelBuffer&& argb) {
  if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height)
    return nullptr;
  if (canvas_) {
    ++texturesCreated_;
    return std::make_shared<SoftwareTexture>(width, height, std::move(argb));
  }
  // SDL blends straight colour; the pixels are made so in place, already in the target's order.
  UnpremultiplyPixels(argb.data(), argb.size(), argb.data(), false);
  return Upload(width, height, argb.data());
}

// Takes straight 0xAARRGGBB pixels. The texture is counted and given its life token only once SDL
// has made it; on failure the caller gets null.
TexturePtr SdlRenderer::Upload(int width, int height, const uint32_t* argb) {
  // Textures live in the target's own format so the software blitters take their fast paths.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     width, height);
  if (!t) {
    Log::Error("Texture ", width, "x", height, " not made: ", SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, argb, width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  ++texturesCreated_;
  return std::make_shared<SdlTexture>(t, width, height, life_);
}

void SdlRenderer::DrawTriangles(const TexturePtr& texture, const Vertex2D* vertices,
                                int vertexCount, const int* indices, int indexCount,
                                BlendMode blend) {
  if (vertexCount <= 0) return;
  // Callers work in full output pixels. With a smaller target the positions are scaled in a copy,
  // as the vertices passed in are const.
  if (toTargetX_ != 1 || toTargetY_ != 1) {
    scaledVertices_.assign(vertices, vertices + vertexCount);
    for (Vertex2D& v : scaledVertices_) v.position = ToTarget(v.position);
    vertices = scaledVertices_.data();
  }
  if (canvas_) {
    auto* soft = dynamic_cast<const SoftwareTexture*>(texture.get());
    if (texture && !soft) return;  // not one of ours: nothing sensible to draw
    SoftwareCanvas* into = scaledCanvas_ ? scaledCanvas_.get() : canvas_.get();
    // The canvas gets a raw pointer and draws later, so the texture is held here until Finish.
    // Comparing with the last entry keeps the list short: A, A, B, A is stored as A, B, A.
    if (soft && into->banded() && (pending_.empty() || pending_.back() != texture))
      pending_.push_back(texture);
    into->DrawTriangles(soft, vertices, vertexCount, indices, indexCount, blend);
    return;
  }
  SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  SDL_Texture* t = nullptr;
  if (auto* st = dynamic_cast<SdlTexture*>(texture.get())) {
    if (!st->OwnedBy(life_)) return;  // left over from an earlier window
    t = st->texture;
    // SDL takes the blend mode from the texture when there is one and from the renderer for flat
    // colour, so it is set in a different place in each case.
    SDL_SetTextureBlendMode(t, mode);
  } else if (texture) {
    return;
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  scratch_.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex2D& v = vertices[i];
    scratch_[i] =
        SDL_Vertex{{v.position.x, v.position.y},
                   {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                   {v.uv.x, v.uv.y}};
  }
  // With null indices SDL takes the vertices in order, three to a triangle.
  SDL_RenderGeometry(renderer_, t, scratch_.data(), vertexCount, indexCount > 0 ? indices : nullptr,
                     std::max(0, indexCount));
}

void SdlRenderer::SetClip(const Rect* clip) {
  // Declared out here because clip may point at it until the end of the method.
  Rect scaled;
  if (clip && (toTargetX_ != 1 || toTargetY_ != 1)) {
    // Both corners are mapped and the size taken from their difference, so the edges land where
    // drawn positions do.
    Vector2 a = ToTarget({clip->x, clip->y});
    Vector2 b = ToTarget({clip->x + clip->width, clip->y + clip->height});
    scaled = {a.x, a.y, b.x - a.x, b.y - a.y};
    clip = &scaled;
  }
  if (canvas_) {
    (scaledCanvas_ ? scaledCanvas_.get() : canvas_.get())->SetClip(clip);
    return;
  }
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
             static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
  SDL_RenderSetClipRect(renderer_, &r);
}

// Gives the window's full size even while a smaller target is set, so layout does not change with
// the render scale.
void SdlRenderer::WindowOutputSize(int* w, int* h) const {
  // Some renderers answer with the target's size while one is set.
  if (targetActive_) {
    *w = fullW_;
    *h = fullH_;
    return;
  }
  *w = 0;
  *h = 0;
  SDL_GetRendererOutputSize(renderer_, w, h);
}

int SdlRenderer::outputWidth() const {
  if (canvas_) return canvas_->width();
  int w = 0, h = 0;
  WindowOutputSize(&w, &h);
  return w;
}

int SdlRenderer::outputHeight() const {
  if (canvas_) return canvas_->height();
  int w = 0, h = 0;
  WindowOutputSize(&w, &h);
  return h;
}

// Zero, negative, NaN and values of 1 or more mean full size. The new scale takes hold at the next
// Clear, so a frame under way keeps its size.
void SdlRenderer::SetRenderScale(float scale) {
  scale_ = scale > 0 && scale < 1 ? scale : 1.0f;
}

int SdlRenderer::renderWidth() const {
  return Screen::ScaledSize(scale_, outputWidth());
}

int SdlRenderer::renderHeight() const {
  return Screen::ScaledSize(scale_, outputHeight());
}

// Chooses where the coming frame is drawn. Both early returns leave targetActive_ false and the
// factors at 1, which means drawing straight into the window.
void SdlRenderer::BeginScaledFrame() {
  targetActive_ = false;
  // The target is dropped first so that the size asked for below is the window's.
  SDL_SetRenderTarget(renderer_, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  int tw = Screen::ScaledSize(scale_, w), th = Screen::ScaledSize(scale_, h);
  bool scaled = scale_ < 1 && (tw < w || th < h);
  if (scaled && !SDL_RenderTargetSupported(renderer_)) {
    if (!warnedNoTargets_) Log::Warning("Render targets not supported: drawing at full size");
    warnedNoTargets_ = true;
    scaled = false;
  }
  if (!scaled) {
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    toTargetX_ = toTargetY_ = 1;
    return;
  }
  if (!target_ || targetW_ != tw || targetH_ != th) {
    if (target_) SDL_DestroyTexture(target_);
    target_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    targetW_ = tw;
    targetH_ = th;
    if (target_) SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
  }
  if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) {
    Log::Warning("Render target ", tw, "x", th, " not set: ", SDL_GetError());
    toTargetX_ = toTargetY_ = 1;
    return;
  }
  targetActive_ = true;
  fullW_ = w;
  fullH_ = h;
  // Taken from the whole-pixel sizes rather than scale_, so that the output's right edge falls on
  // the target's: 1280 to 640 gives 0.5, and x = 1280 lands on 640.
  toTargetX_ = static_cast<float>(tw) / w;
  toTargetY_ = static_cast<float>(th) / h;
}

void SdlRenderer::ResolveScaledFrame() {
  // Nothing to do when the frame went straight to the window; this also makes a second call
  // harmless.
  if (!targetActive_) return;
  targetActive_ = false;
  toTargetX_ = toTargetY_ = 1;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Copied without blending, so the target replaces the window's pixels whatever its alpha.
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
}

// Drawable pixels per window unit: a window 800 wide with 1600 pixels gives 2. Headless it is 1.
float SdlRenderer::pixelDensity() const {
  if (!window_) return 1;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  return ww > 0 ? static_cast<float>(outputWidth()) / ww : 1.0f;
}

void SdlRenderer::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  // fullscreen_ changes only on success, so after a failure the same request is tried again rather
  // than ignored.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
  else
    Log::Warning("Fullscreen switch failed: ", SDL_GetError());
}

void SdlRenderer::SetVSync(bool on) {
  if (!renderer_ || on == vsync_) return;
  if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0)
    vsync_ = on;
  else
    Log::Warning("Vsync switch failed: ", SDL_GetError());
}

void SdlRenderer::Clear(Color c) {
  if (canvas_) {
    int w = canvas_->width(), h = canvas_->height();
    int tw = Screen::ScaledSize(scale_, w), th = Screen::ScaledSize(scale_, h);
    if (scale_ < 1 && (tw < w || th < h)) {
      // Remade only when the size changes; it copies the main canvas's banded setting, which
      // decides whether textures are held in pending_.
      if (!scaledCanvas_ || scaledCanvas_->width() != tw || scaledCanvas_->height() != th) {
        scaledCanvas_ = std::make_unique<SoftwareCanvas>(tw, th);
        scaledCanvas_->SetBanded(canvas_->banded());
      }
      toTargetX_ = static_cast<float>(tw) / w;
      toTargetY_ = static_cast<float>(th) / h;
    } else {
      scaledCanvas_.reset();
      toTargetX_ = toTargetY_ = 1;
    }
    SoftwareCanvas* into = scaledCanvas_ ? scaledCanvas_.get() : canvas_.get();
    into->SetClip(nullptr);
    into->Clear(c);
    if (into->banded()) pending_.clear();  // the clear dropped what was gathered
    return;
  }
  // Comes first because the clear below acts on whichever target is set.
  BeginScaledFrame();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderClear(renderer_);
}

void SdlRenderer::Finish() {
  if (!canvas_) {
    ResolveScaledFrame();
    return;
  }
  // Both canvases finish before pending_ lets go, since gathered draws may still use those
  // textures.
  canvas_->Finish();
  if (scaledCanvas_) scaledCanvas_->Finish();
  pending_.clear();
}

void SdlRenderer::Present() {
  if (window_) SDL_RenderPresent(renderer_);
}

// The result has the full output size even when the frame was drawn smaller; width and height are
// written only on success.
bool SdlRenderer::ReadPixels(std::vector<uint32_t>* rgba, int* width, int* height) {
  int w = outputWidth(), h = outputHeight();
  if (canvas_) {
    Finish();
    if (scaledCanvas_) {
      scaledCanvas_->ReadRgba(&scaledPixels_);
      StretchRgba(scaledPixels_, scaledCanvas_->width(), scaledCanvas_->height(), rgba, w, h);
    } else {
      canvas_->ReadRgba(rgba);
    }
    *width = w;
    *height = h;
    return true;
  }
  rgba->assign(static_cast<size_t>(w) * h, 0);
  // Reads whatever target is set, so Finish must have put a scaled frame back into the window
  // first.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba->data(), w * 4) != 0) {
    Log::Error("Frame not read back: ", SDL_GetError());
    return false;
  }
  *width = w;
  *height = h;
  return true;
}

bool SdlRenderer::SavePng(const std::string& path) {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  return ReadPixels(&px, &w, &h) && SavePngPixels(path, px.data(), w, h);
}

bool SavePngPixels(const std::string& path, const uint32_t* rgba, int width, int height) {
  EnsureImageLib();
  // The surface uses the caller's pixels without copying them, so rgba must stay alive until it is
  // freed. SDL asks for a non-const pointer; saving only reads.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(rgba), width, height,
                                                      32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error("Screenshot surface not made: ", SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("PNG not written to ", path, ": ", IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

bool LoadPngPixels(const std::string& path, std::vector<uint32_t>* rgba, int* width, int* height) {
  EnsureImageLib();
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    Log::Warning("Image not read from ", path, ": ", IMG_GetError());
    return false;
  }
  // Converted whatever the file's own format; the loaded surface is then freed before the check,
  // so a failed conversion leaks nothing.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return false;
  rgba->assign(static_cast<size_t>(c->w) * c->h, 0);
  // Row by row, because a surface's pitch may be wider than its w * 4 bytes of pixels.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(rgba->data() + static_cast<size_t>(y) * c->w,
                static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                static_cast<size_t>(c->w) * 4);
  *width = c->w;
  *height = c->h;
  SDL_FreeSurface(c);
  return true;
}
