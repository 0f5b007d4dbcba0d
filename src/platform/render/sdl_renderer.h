#pragma once
// Renderer2D over SDL2: draws into a window (accelerated when the system has it, vsync) or,
// headless, into an offscreen pixel buffer with our own software rasteriser (SoftwareCanvas;
// SDL's software triangles were several times too slow for a 1080p frame). The world and the
// interface draw through the same Renderer2D calls either way; the offscreen target needs no
// video driver at all.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer2d.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Vertex;
struct SDL_Texture;

struct SdlRendererDef {
  bool headless = true;
  /// Window size in window units, or the offscreen target size in pixels.
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Cannon Ridge";
  /// The desktop's name for the window (the X11 WM_CLASS and the Wayland app id), which ties it
  /// to the program's desktop entry and icon; empty: the program's file name. A class already
  /// given in SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS wins.
  std::string windowClass;
};

class SoftwareCanvas;

class SdlRenderer final : public Renderer2D {
 public:
  /// Null when SDL could not make the window or the offscreen target (the error is logged).
  static std::unique_ptr<SdlRenderer> Create(const SdlRendererDef& def);
  ~SdlRenderer() override;

  TexturePtr CreateTexture(int width, int height, const uint32_t* rgba) override;
  TexturePtr CreatePremultipliedTexture(int width, int height, PixelBuffer&& argb) override;
  void DrawTriangles(const TexturePtr& texture, const Vertex2D* vertices, int vertexCount,
                     const int* indices, int indexCount, BlendMode blend) override;
  void SetClip(const Rect* clip) override;
  int outputWidth() const override;
  int outputHeight() const override;

  /// Starts a frame: fills the whole output with the colour.
  void Clear(Color c);
  /// Completes the frame's drawing: offscreen, draws are gathered during the frame and carried
  /// out here a band of rows at a time (ReadPixels and SavePng do it too). Nothing to do in a
  /// window.
  void Finish();
  /// Shows the frame in the window (nothing to do offscreen).
  void Present();
  /// The frame drawn so far as straight RGBA bytes (R, G, B, A in memory), rows top to bottom.
  bool ReadPixels(std::vector<uint32_t>* rgba, int* width, int* height);
  /// Writes the frame drawn so far as PNG.
  bool SavePng(const std::string& path);

  bool headless() const { return canvas_ != nullptr; }
  /// Output pixels per window unit (2 on a typical HiDPI screen, 1 headless).
  float pixelDensity() const;
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  /// Renders the frames that start from now on into a target this fraction of the output's
  /// size (the whole parts of scale x width and x height), stretched to the full output when
  /// the frame is finished; 1 (or anything outside (0, 1)) draws straight into the output.
  /// Callers keep drawing in output pixels either way: outputWidth() and outputHeight() stay
  /// the full size, and screenshots and ReadPixels too.
  void SetRenderScale(float scale);
  float renderScale() const { return scale_; }
  /// The size frames are rendered at (the output's at scale 1).
  int renderWidth() const;
  int renderHeight() const;
  /// Window only: waits for the vertical blank before showing a frame, or not.
  void SetVSync(bool on);
  bool vSync() const { return vsync_; }
  SDL_Window* window() const { return window_; }
  /// Textures made since start (a cache test can see a second rasterisation).
  int texturesCreated() const { return texturesCreated_; }

 private:
  SdlRenderer() = default;
  // A window texture of straight 0xAARRGGBB pixels.
  TexturePtr Upload(int width, int height, const uint32_t* argb);
  // The output's size, whatever target is set.
  void WindowOutputSize(int* w, int* h) const;
  // Output pixels to render-target pixels, for the frame being drawn.
  Vector2 ToTarget(Vector2 p) const { return {p.x * toTargetX_, p.y * toTargetY_}; }
  // Window: makes (or drops) the target texture for this frame and sets it for drawing.
  void BeginScaledFrame();
  // Stretches the frame drawn into the target over the output.
  void ResolveScaledFrame();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SoftwareCanvas> canvas_;
  // Headless, below scale 1: the frame is drawn here and stretched into canvas_ by Finish.
  std::unique_ptr<SoftwareCanvas> scaledCanvas_;
  // Window, below scale 1: the target texture of the frame, and its size.
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  bool targetActive_ = false;  // set for drawing: between Clear and Finish
  float scale_ = 1;
  float toTargetX_ = 1, toTargetY_ = 1;  // of the frame being drawn (1: no target)
  int fullW_ = 0, fullH_ = 0;            // the output's size while the target is set
  bool warnedNoTargets_ = false;
  std::vector<Vertex2D> scaledVertices_;
  std::vector<uint32_t> scaledPixels_;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool ownsVideo_ = false;
  int texturesCreated_ = 0;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
  std::vector<SDL_Vertex> scratch_;
  std::vector<TexturePtr> pending_;  // kept alive until the gathered draws are carried out
};

/// Reads a PNG into straight RGBA bytes (R, G, B, A in memory), rows top to bottom.
bool LoadPngPixels(const std::string& path, std::vector<uint32_t>* rgba, int* width, int* height);
/// Writes straight RGBA bytes as PNG.
bool SavePngPixels(const std::string& path, const uint32_t* rgba, int width, int height);
