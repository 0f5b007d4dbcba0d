#include "app/runtime.h"

#include <optional>

#include "content/autoplay.h"
#include "content/battle_series.h"
#include "content/content.h"
#include "content/loadout.h"
#include "menus/hangar_manager.h"
#include "menus/loading_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"
#include "platform/device/application.h"
#include "platform/device/display_settings.h"
#include "platform/device/screen.h"
#include "platform/input/control_bindings.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/net/net_module.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/store/file_store.h"
#include "platform/store/player_prefs.h"
#include "platform/text/localization_settings.h"
#include "samples/samples.h"
#include "services/dynamic_resolution.h"
#include "services/playfab_manager.h"

namespace {
RuntimeConfig current;
std::unique_ptr<InputScript> scriptSystem;
std::unique_ptr<InputFrame> inputFrame;
bool contentRegistered = false;
// How long a stopping run waits for its web requests in flight (a last score post).
constexpr double NET_DRAIN_SECONDS = 1.0;
}  // namespace

void Runtime::Start(const RuntimeConfig& config) {
  current = config;
  Engine& e = Engine::Get();
  e.Reset();
  Tween::Clear();
  SceneManager::Clear();
  Input::Clear();
  Tween::Install();
  SceneManager::Install();
  if (config.dataDir.empty())
    FileStore::ClearOverride();
  else
    FileStore::SetOverride(config.dataDir);
  PlayerPrefs::Load();
  // The player's display choice, under this run's own window where it has one.
  DisplaySettings::Reset();
  std::optional<WindowSize> runSize;
  std::optional<bool> runFullScreen;
  if (!config.windowFromStore || config.windowGiven)
    runSize = WindowSize{config.windowWidth, config.windowHeight};
  if (!config.windowFromStore || config.fullscreenGiven) runFullScreen = config.fullscreen;
  DisplaySettings::SetRunOverride(runSize, runFullScreen);
  DisplaySettings::Load(false);
  // The player's key and controller bindings, in force from the first scene.
  ControlBindings::Load();
  Random::InitState(config.seed);
  Application::isBatchMode = config.headless;
  LocalizationSettings::Reset();
  LoadingManager::languageOverride = config.lang;
  if (!config.lang.empty()) LocalizationSettings::SetSelectedLocale(config.lang);
  Screen::Reset();
  DynamicResolution::ForgetMainRes();
  PlayFabManager::ResetSession();

  if (!scriptSystem) scriptSystem = std::make_unique<InputScript>();
  if (!inputFrame) inputFrame = std::make_unique<InputFrame>();
  scriptSystem->Parse("", nullptr);
  e.AddSystem(scriptSystem.get());
  // Platform modules add their own systems: devices come after the script, and InputFrame
  // publishes the frame's pointer events after every source had its turn.
  RenderSettings rs;
  rs.headless = config.headless;
  rs.width = DisplaySettings::EffectiveWindowSize().width;
  rs.height = DisplaySettings::EffectiveWindowSize().height;
  rs.fullscreen = DisplaySettings::EffectiveFullScreen();
  rs.windowClass = CR_APP_ID;  // the desktop entry's name, so the desktop shows the game's icon
  rs.screenshotPath = config.screenshotPath;
  rs.screenshotAt = config.screenshotAt;
  if (!StartRenderModule(rs))
    Log::Error("Rendering could not start; running without a window");
  else
    DisplaySettings::Apply(!config.headless);
  e.AddSystem(inputFrame.get());
  StartPhysicsModule();
  StartAudioModule(config.headless);
  StartNetModule();
  if (config.adNetwork) AdNetwork::Install(AdNetworkSettings::FromEnvironment());
  if (!contentRegistered) {
    RegisterContent();
    RegisterSamples();
    contentRegistered = true;
  }
  EnableAutoplay(config.autoplay);
  HangarManager::devKeys = config.devKeys;
  ApplyLoadout(config.tank, config.upgrades, config.boosters);
  EnableBattleSeries(config.battles, config.seed);
}

void Runtime::Stop() {
  Engine& e = Engine::Get();
  TakePendingScreenshot();  // an end-of-run shot needs the scene still standing
  e.Shutdown();
  AdNetwork::Uninstall();
  Tween::Clear();
  SceneManager::Clear();
  PlayerPrefs::Save();
  StopAudioModule();
  StopPhysicsModule();
  StopNetModule(NET_DRAIN_SECONDS);
  StopRenderModule();
  DisplaySettings::Apply(false);
  e.RemoveSystem(scriptSystem.get());
  e.RemoveSystem(inputFrame.get());
}

void Runtime::RunFrame() {
  Engine::Get().Step(current.frameTime);
}

void Runtime::RunFrame(double realSeconds) {
  Engine::Get().Step(realSeconds);
}

void Runtime::RunSeconds(double seconds) {
  double end = Time::realtimeExact + seconds - 1e-9;
  while (Time::realtimeExact < end && !Engine::Get().quitRequested()) RunFrame();
}

InputScript& Runtime::script() {
  if (!scriptSystem) scriptSystem = std::make_unique<InputScript>();
  return *scriptSystem;
}

const RuntimeConfig& Runtime::config() {
  return current;
}
