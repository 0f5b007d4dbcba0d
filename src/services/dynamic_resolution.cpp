#include "services/dynamic_resolution.h"

#include <sstream>

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/single_instance.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/device/display_settings.h"
#include "platform/device/screen.h"
#include "platform/ui/text.h"

namespace {
// The frame rates are meant for a loop aiming at 60 frames a second.
constexpr int AIMED_FRAME_RATE = 60;
constexpr float CHECK_INTERVAL = 0.5f;
}  // namespace

void DynamicResolution::Awake() {
  ClaimSingleInstance(instance, this);
}

void DynamicResolution::OnEnable() {
  SceneManager::OnSceneLoaded.Add(this, &DynamicResolution::SceneStarted);
  Screen::OnResolutionChanged.Add(this, &DynamicResolution::WindowResized);
  DisplaySettings::OnChanged.Add(this, &DynamicResolution::ComputeThresholds);
}

void DynamicResolution::OnDisable() {
  SceneManager::OnSceneLoaded.Remove(this);
  Screen::OnResolutionChanged.Remove(this);
  DisplaySettings::OnChanged.Remove(this);
}

void DynamicResolution::Start() {
  // Once per run, from the window itself: a render target already lowered by an earlier scene
  // never becomes the full size, so reductions never compound.
  if (mainRes_.width <= 0) mainRes_ = {Screen::width(), Screen::height()};
  ComputeThresholds();
  sceneStart_ = Time::time;
  DelayTime = Delay;
  ApplyScale();
}

void DynamicResolution::ComputeThresholds() {
  // A player who caps the loop below 60 frames a second asks for slower frames: the rates
  // shrink in proportion, so a steady 30 under a cap of 30 is not slow.
  float aimed = 1;
  int cap = DisplaySettings::Current().frameCap;
  if (cap > 0 && cap < AIMED_FRAME_RATE) aimed = static_cast<float>(cap) / AIMED_FRAME_RATE;
  MinFPSS = 1.0f / (static_cast<float>(MinFPS) * aimed);
  MaxFPSS = 1.0f / (static_cast<float>(MaxFPS) * aimed);
}

void DynamicResolution::SceneStarted(const std::string&) {
  // The delay counts from each scene's start, so its first slow frames never lower the scale.
  sceneStart_ = Time::time;
  DelayTime = Delay;
}

void DynamicResolution::WindowResized(int width, int height) {
  // Only the window raises this (the render scale never changes the drawing area).
  mainRes_ = {width, height};
}

void DynamicResolution::Update() {
  float dt = Time::unscaledDeltaTime;
  if (!Application::isBatchMode || runHeadless) Check(Time::time - sceneStart_, dt);
  Text* line = screenText.get();
  if (line && line->isActiveAndEnabled())
    line->text = DiagnosticLine(CurScale, Screen::renderWidth(), Screen::renderHeight(), dt);
}

void DynamicResolution::Check(float t, float dt) {
  if (t <= DelayTime) return;
  if (dt > MinFPSS) {
    if (CurScale > MinScale) {
      CurScale -= ScaleStep;
      ApplyScale();
    }
  } else if (CurScale < 1 && dt < MaxFPSS) {
    CurScale += ScaleStep;
    ApplyScale();
  }
  DelayTime = t + CHECK_INTERVAL;
}

void DynamicResolution::ApplyScale() {
  // The target is the whole parts of CurScale x the full size; steps up from 0.5 land on 1
  // exactly, and anything from 1 up renders at full size.
  float before = Screen::renderScale();
  Screen::SetRenderScale(CurScale);
  if (Screen::renderScale() != before)
    Log::Debug("Dynamic resolution: scale ", CurScale, ", rendering ", Screen::renderWidth(), "x",
               Screen::renderHeight(), " of ", mainRes_.width, "x", mainRes_.height);
}

std::string DynamicResolution::DiagnosticLine(float scale, int width, int height, float dt) {
  std::ostringstream s;
  s << "X " << width << " / Y " << height << " / scale " << scale << " / " << dt;
  return s.str();
}
