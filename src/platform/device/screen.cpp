/*
 * Keeps one process-wide record of the window, its display and the render scale. A requested size
 * goes through the handler, if one is installed, and is then recorded by ReportSize, the same path
 * that sizes reported from outside take, so the change event is raised in one place. Render sizes
 * are computed from the record on each call and so follow a resize.
 */
#include "platform/device/screen.h"

#include <algorithm>

#include "platform/core/log.h"

namespace {
struct State {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  Resolution display{};  // width 0: not reported yet
  float density = 1;
  float renderScale = 1;
  Screen::ResolutionHandler handler;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

int Screen::width() {
  return S().width;
}
int Screen::height() {
  return S().height;
}
bool Screen::fullScreen() {
  return S().fullscreen;
}

Resolution Screen::currentResolution() {
  if (S().display.width > 0) return S().display;
  return {S().width, S().height, 0};
}

bool Screen::SetResolution(int width, int height, bool fullscreen) {
  width = std::max(1, width);
  height = std::max(1, height);
  // A refusal returns before ReportSize, so nothing is recorded here and no event is raised.
  if (S().handler && !S().handler(width, height, fullscreen)) {
    Log::Warning("Screen: resolution ", width, "x", height, " refused");
    return false;
  }
  ReportSize(width, height, fullscreen);
  return true;
}

void Screen::SetResolutionHandler(ResolutionHandler handler) {
  S().handler = std::move(handler);
}

void Screen::ReportSize(int width, int height, bool fullscreen) {
  State& s = S();
  bool changed = s.width != width || s.height != height;
  s.width = width;
  s.height = height;
  s.fullscreen = fullscreen;
  // Raised after the fields are stored, so listeners read the new values; a change of mode alone
  // raises nothing.
  if (changed) OnResolutionChanged(width, height);
}

void Screen::ReportDisplay(Resolution display) {
  S().display = display;
}

float Screen::pixelDensity() {
  return S().density;
}

void Screen::ReportPixelDensity(float density) {
  S().density = density > 0 ? density : 1;
}

void Screen::SetRenderScale(float scale) {
  // Anything outside (0, 1] (or not a number) renders at full size.
  S().renderScale = scale > 0 && scale < 1 ? scale : 1.0f;
}

float Screen::renderScale() {
  return S().renderScale;
}

int Screen::ScaledSize(float scale, int size) {
  if (scale >= 1) return std::max(1, size);
  // The whole part, not the nearest: 0.7499999 x 1920 is 1439.
  return std::max(1, static_cast<int>(static_cast<double>(scale) * size));
}

int Screen::renderWidth() {
  return ScaledSize(S().renderScale, S().width);
}

int Screen::renderHeight() {
  return ScaledSize(S().renderScale, S().height);
}

void Screen::Reset() {
  // Drops the handler with the rest, but raises no event and leaves the listeners of
  // OnResolutionChanged in place.
  S() = State{};
}
