#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace {

// The nearest handler of kind I on go or its ancestors, with its component.
template <class I>
I* FindHandler(GameObject* go, Component** owner) {
  for (; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
    for (auto& c : go->components()) {
      if (!c->alive() || !c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<I*>(c.get())) {
        if (owner) *owner = c.get();
        return h;
      }
    }
  }
  return nullptr;
}

template <class I>
I* As(const Ref<Component>& c) {
  Component* p = c.get();
  return p && p->isActiveAndEnabled() ? dynamic_cast<I*>(p) : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  for (auto it = enabled_.rbegin(); it != enabled_.rend(); ++it)
    if ((*it)->alive()) return *it;
  return nullptr;
}

void EventSystem::OnEnable() {
  enabled_.push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(enabled_, this);
  pointers_.clear();
}

void EventSystem::Update() {
  if (current() != this) return;
  Process(Input::pointerEvents());
  // The rising edge of the held state: a press made between frames (a test, a script) counts.
  bool held = !submitControl.empty() && Input::GetButton(submitControl);
  bool pressed = held && !submitHeld_;
  submitHeld_ = held;
  if (sendNavigationEvents && pressed) {
    Component* owner = nullptr;
    if (GameObject* sel = selected_.get(); sel && sel->activeInHierarchy())
      if (auto* h = FindHandler<ISubmitHandler>(sel, &owner)) h->OnSubmit();
  }
}

Vector2 EventSystem::ToScreen(const PointerEvent& e) const {
  if (!e.canvasSpace) return e.position;
  Vector2 screen = Canvas::ScreenSize();
  return {e.position.x * screen.x / referenceResolution.x,
          e.position.y * screen.y / referenceResolution.y};
}

GameObject* EventSystem::RaycastScreen(Vector2 screenPoint, float* scaleFactor) {
  for (Canvas* c : Canvas::RootCanvasesTopFirst()) {
    c->Refresh();
    if (Graphic* g = c->Raycast(c->ScreenToCanvas(screenPoint))) {
      if (scaleFactor) *scaleFactor = c->scaleFactor();
      return g->gameObject();
    }
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (auto& s : pointers_) {
    if (pointerId >= 0 && s.data.pointerId != pointerId) continue;
    // Any raycast target counts, a plain blocking panel as much as a button.
    if (s.over) return true;
  }
  return false;
}

EventSystem::PointerState& EventSystem::State(int id) {
  for (auto& s : pointers_)
    if (s.data.pointerId == id) return s;
  pointers_.push_back({});
  pointers_.back().data.pointerId = id;
  return pointers_.back();
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
  // Touches that ended last frame leave what they were over and are forgotten; the mouse
  // (pointer 0) keeps hovering.
  for (auto& s : pointers_)
    if (s.released && s.data.pointerId != 0)
      if (auto* old = As<IPointerExitHandler>(s.hover)) old->OnPointerExit(s.data);
  std::erase_if(pointers_,
                [](const PointerState& s) { return s.released && s.data.pointerId != 0; });
  for (const PointerEvent& e : events) Handle(e);
}

void EventSystem::UpdateHover(PointerState& s, GameObject* hit) {
  Component* owner = nullptr;
  FindHandler<IPointerEnterHandler>(hit, &owner);
  if (owner == s.hover.get()) return;
  if (auto* old = As<IPointerExitHandler>(s.hover)) old->OnPointerExit(s.data);
  s.hover = owner;
  if (auto* now = As<IPointerEnterHandler>(s.hover)) now->OnPointerEnter(s.data);
}

void EventSystem::Handle(const PointerEvent& e) {
  PointerState& s = State(e.pointerId);
  Vector2 pos = ToScreen(e);
  s.data.delta = pos - s.data.position;
  s.data.position = pos;
  float scale = 1;
  GameObject* hit = RaycastScreen(pos, &scale);
  s.data.pointerCurrentRaycast = hit;
  s.over = hit;
  s.released = false;
  UpdateHover(s, hit);

  switch (e.type) {
    case PointerEvent::Type::Down: {
      if (s.pressed) ReleasePointer(s, hit);
      s.data.delta = {};
      s.data.pressPosition = pos;
      s.data.eligibleForClick = true;
      s.data.dragging = false;
      s.data.scaleFactor = scale;
      s.pressed = true;
      Component* owner = nullptr;
      if (auto* h = FindHandler<IPointerDownHandler>(hit, &owner)) {
        s.press = owner;
        h->OnPointerDown(s.data);
      } else {
        s.press = nullptr;
      }
      owner = nullptr;
      FindHandler<IPointerClickHandler>(hit, &owner);
      s.click = owner;
      owner = nullptr;
      if (FindHandler<IDragHandler>(hit, &owner)) {
        s.drag = owner;
        if (auto* init = As<IInitializePotentialDragHandler>(s.drag))
          init->OnInitializePotentialDrag(s.data);
      } else {
        s.drag = nullptr;
      }
      s.data.pointerPress = s.press ? s.press->gameObject() : nullptr;
      s.data.pointerDrag = s.drag ? s.drag->gameObject() : nullptr;
      break;
    }
    case PointerEvent::Type::Move: {
      if (!s.pressed || !s.drag) break;
      if (!s.data.dragging &&
          (pos - s.data.pressPosition).sqrMagnitude() >= pixelDragThreshold * pixelDragThreshold) {
        s.data.dragging = true;
        if (auto* b = As<IBeginDragHandler>(s.drag)) b->OnBeginDrag(s.data);
        // A press turned into a drag of something else is no click.
        if (s.press.get() != s.drag.get()) {
          if (auto* up = As<IPointerUpHandler>(s.press)) up->OnPointerUp(s.data);
          s.press = nullptr;
          s.data.pointerPress = nullptr;
        }
        s.data.eligibleForClick = false;
      }
      if (s.data.dragging)
        if (auto* d = As<IDragHandler>(s.drag)) d->OnDrag(s.data);
      break;
    }
    case PointerEvent::Type::Up:
      ReleasePointer(s, hit);
      s.released = true;
      break;
  }
}

void EventSystem::ReleasePointer(PointerState& s, GameObject* hit) {
  if (auto* up = As<IPointerUpHandler>(s.press)) up->OnPointerUp(s.data);
  Component* owner = nullptr;
  FindHandler<IPointerClickHandler>(hit, &owner);
  if (s.data.eligibleForClick && s.click.get() && owner == s.click.get())
    if (auto* c = As<IPointerClickHandler>(s.click)) c->OnPointerClick(s.data);
  if (s.data.dragging)
    if (auto* end = As<IEndDragHandler>(s.drag)) end->OnEndDrag(s.data);
  s.pressed = false;
  s.data.dragging = false;
  s.data.eligibleForClick = false;
  s.press = s.click = s.drag = nullptr;
  s.data.pointerPress = s.data.pointerDrag = nullptr;
}
