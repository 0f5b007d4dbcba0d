/*
 * Keeps one list of all constructed cameras and converts between world units and output pixels.
 * Constructors add to the list and the destructor removes, while the lookups filter it for cameras
 * on live, active objects. Both point conversions and the view rectangle go through a RenderView
 * that MakeView builds anew from the transform and size, so there is no cached state to refresh
 * after a camera moves.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/render_system.h"

namespace {
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

Camera::Camera() {
  Registry().push_back(this);
}

// The clone has to register itself too, or no lookup would find it. A field added to the class
// needs a line here.
Camera::Camera(const Camera& o) : Cloneable<Camera>(o) {
  orthographic = o.orthographic;
  orthographicSize = o.orthographicSize;
  backgroundColor = o.backgroundColor;
  depth = o.depth;
  Registry().push_back(this);
}

Camera::~Camera() {
  std::erase(Registry(), this);
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  GetAllCameras(&out);
  return out;
}

void Camera::GetAllCameras(std::vector<Camera*>* out) {
  out->clear();
  for (Camera* c : Registry())
    if (c->gameObject() && c->isActiveAndEnabled() && !c->gameObject()->isDestroyed())
      out->push_back(c);
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Registry()) {
    if (!c->gameObject() || !c->isActiveAndEnabled() || c->gameObject()->isDestroyed()) continue;
    if (c->CompareTag(MAIN_CAMERA_TAG)) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const {
  return RenderSystem::outputWidth();
}
int Camera::pixelHeight() const {
  return RenderSystem::outputHeight();
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

float Camera::pixelsPerUnit() const {
  // The floor keeps a zero or negative size from dividing by zero. An output 1080 pixels high with
  // size 7 gives 1080 / 14, about 77 pixels per unit.
  return static_cast<float>(pixelHeight()) / (2.0f * std::max(1e-4f, orthographicSize));
}

Vector2 Camera::center() const {
  Transform* t = transform();
  return t ? Vector2(t->position()) : Vector2{};
}

RenderView Camera::MakeView(Renderer2D* renderer, int outputWidth, int outputHeight) const {
  RenderView v;
  v.renderer = renderer;
  v.center = center();
  v.outputWidth = static_cast<float>(outputWidth);
  v.outputHeight = static_cast<float>(outputHeight);
  // Uses the height passed in, not pixelsPerUnit(), so a view for another output size gets its own
  // scale.
  v.pixelsPerUnit = static_cast<float>(outputHeight) / (2.0f * std::max(1e-4f, orthographicSize));
  return v;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  RenderView v = MakeView(nullptr, pixelWidth(), pixelHeight());
  Vector2 p = v.ToPixel(world);
  float camZ = transform() ? transform()->position().z : 0;
  return {p.x, p.y, world.z - camZ};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  RenderView v = MakeView(nullptr, pixelWidth(), pixelHeight());
  Vector2 w = v.ToWorld({screen.x, screen.y});
  float camZ = transform() ? transform()->position().z : 0;
  return {w.x, w.y, camZ + screen.z};
}

Bounds Camera::viewBounds() const {
  return MakeView(nullptr, pixelWidth(), pixelHeight()).worldBounds();
}
