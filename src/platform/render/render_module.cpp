#include "platform/render/render_module.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/device/quality_settings.h"
#include "platform/device/screen.h"
#include "platform/input/sdl_input.h"
#include "platform/render/art_library.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_renderer.h"

namespace {

// Visibility after LateUpdate, then the frame (or only the screenshot, headless).
class RenderFrameSystem final : public EngineSystem {
 public:
  RenderSettings settings;
  bool shotTaken = false;
  bool sceneBuilt = false;
  int framesToSweep = 0;
  static inline bool shotFailed = false;
  SdlRenderer* sdl = nullptr;

  void AfterLateUpdate() override {
    // A scene is built before its first frame: what it asks for later is for what comes next.
    if (!sceneBuilt) ArtLibrary::MarkSceneBuilt();
    sceneBuilt = true;
    // The objects of the scene that went are freed at the end of the frame after the change.
    if (framesToSweep > 0 && --framesToSweep == 0) ArtLibrary::ReleaseSceneTextures();
    RenderSystem::UpdateVisibility();
  }
  // The scene that was left lets go of its pictures; textures of another location's backdrop
  // are tens of megabytes at full HD, so they go once its objects have.
  void SceneUnloaded() override {
    ArtLibrary::MarkSceneGone();
    sceneBuilt = false;
    framesToSweep = 2;
  }

  void Render() override {
    if (sdl) {
      sdl->SetVSync(QualitySettings::vSyncCount > 0);
      sdl->SetRenderScale(Screen::renderScale());
    }
    bool shotDue = !settings.screenshotPath.empty() && !shotTaken && settings.screenshotAt >= 0 &&
                   Time::realtimeExact >= settings.screenshotAt - 1e-9;
    if (shotDue) {
      shotTaken = true;
      if (!RenderSystem::SaveScreenshot(settings.screenshotPath.c_str())) shotFailed = true;
    } else if (!settings.headless || RenderSystem::drawEveryFrame()) {
      RenderSystem::DrawFrame();
    } else {
      return;
    }
    if (sdl) sdl->Present();
  }
};

struct Module {
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<RenderFrameSystem> system;
  std::unique_ptr<SdlInput> input;
};

Module& M() {
  static Module m;
  return m;
}

// Window focus comes in with the events the input devices poll; a watch sees them as they are
// pumped, on the main thread, without taking them from the devices.
int WatchFocus(void*, SDL_Event* ev) {
  if (ev->type != SDL_WINDOWEVENT) return 0;
  if (ev->window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::ReportFocus(false);
  if (ev->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::ReportFocus(true);
  return 0;
}

}  // namespace

bool StartRenderModule(const RenderSettings& settings) {
  Module& m = M();
  StopRenderModule();
  m.system = std::make_unique<RenderFrameSystem>();
  m.system->settings = settings;
  RenderFrameSystem::shotFailed = false;
  Engine::Get().AddSystem(m.system.get());
  RenderSystem::Attach(nullptr, settings.width, settings.height);

  SdlRendererDef def;
  def.headless = settings.headless;
  def.width = settings.width;
  def.height = settings.height;
  def.fullscreen = settings.fullscreen;
  def.windowClass = settings.windowClass;
  m.renderer = SdlRenderer::Create(def);
  if (!m.renderer) return false;
  SdlRenderer* sdl = m.renderer.get();
  m.system->sdl = sdl;
  RenderSystem::Attach(sdl, settings.width, settings.height);
  Screen::ReportSize(sdl->outputWidth(), sdl->outputHeight(), sdl->fullscreen());
  Screen::ReportPixelDensity(sdl->pixelDensity());
  if (!settings.headless) {
    // Devices come with the window; they run before InputFrame publishes the frame's events.
    InputWindow window;
    window.outputWidth = [] { return RenderSystem::outputWidth(); };
    window.outputHeight = [] { return RenderSystem::outputHeight(); };
    window.toggleFullscreen = [] { RenderSystem::ToggleFullscreen(); };
    m.input = std::make_unique<SdlInput>(std::move(window));
    SDL_AddEventWatch(WatchFocus, nullptr);
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(sdl->window()), &desktop) == 0) {
      float density = std::max(0.5f, sdl->pixelDensity());
      Screen::ReportDisplay({static_cast<int>(desktop.w * density),
                             static_cast<int>(desktop.h * density), desktop.refresh_rate});
    }
    Engine::Get().AddSystem(m.input.get());
    Screen::SetResolutionHandler([sdl](int w, int h, bool fullscreen) {
      sdl->SetFullscreen(fullscreen);
      if (!fullscreen) {
        float density = std::max(0.5f, sdl->pixelDensity());
        SDL_SetWindowSize(sdl->window(), static_cast<int>(w / density),
                          static_cast<int>(h / density));
      }
      Screen::ReportSize(sdl->outputWidth(), sdl->outputHeight(), sdl->fullscreen());
      Screen::ReportPixelDensity(sdl->pixelDensity());
      return true;
    });
  }
  return true;
}

void TakePendingScreenshot() {
  Module& m = M();
  if (!m.system || m.system->shotTaken || m.system->settings.screenshotPath.empty()) return;
  m.system->shotTaken = true;
  if (!RenderSystem::SaveScreenshot(m.system->settings.screenshotPath.c_str()))
    RenderFrameSystem::shotFailed = true;
}

bool ScreenshotFailed() {
  return RenderFrameSystem::shotFailed;
}

void StopRenderModule() {
  Module& m = M();
  TakePendingScreenshot();
  if (m.system) Engine::Get().RemoveSystem(m.system.get());
  if (m.input) {
    SDL_DelEventWatch(WatchFocus, nullptr);
    Engine::Get().RemoveSystem(m.input.get());
    m.input.reset();
    Screen::SetResolutionHandler(nullptr);
  }
  RenderSystem::Attach(nullptr, m.system ? m.system->settings.width : 1280,
                       m.system ? m.system->settings.height : 720);
  m.system.reset();
  ArtLibrary::ReleaseTextures();
  m.renderer.reset();
}
