/*
 * Turns pointer events and held controls into calls on interface components. Each Update of the
 * current system handles pointers first, then drops a lost selection, refocuses, moves the focus,
 * submits and cancels. Every pointer has its own state, remembering the components that took the
 * press, the click and the drag, so later events go back to them and not to whatever lies beneath.
 * Pointer use and key use take turns through Input's focusByKeys flag: events in Process clear it,
 * and Move, submit and Cancel set it.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/navigation.h"
#include "platform/ui/navigation_off.h"
#include "platform/ui/selectable.h"

namespace {

// The nearest handler of kind I on go or its ancestors, with its component.
template <class I>
I* FindHandler(GameObject* go, Component** owner) {
  // Searches every component of one object before going to its parent. The owner is left untouched
  // when nothing is found, so callers set it to null first.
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
  // Handlers may be destroyed or disabled between events, so stored references are checked on each
  // use.
  return p && p->isActiveAndEnabled() ? dynamic_cast<I*>(p) : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  // The most recently enabled living system wins; Update returns early on the others.
  for (auto it = enabled_.rbegin(); it != enabled_.rend(); ++it)
    if ((*it)->alive()) return *it;
  return nullptr;
}

namespace {

// The index matches moveControls and fixedMoveControls: up, down, left, right.
constexpr Vector2 MOVE_DIRECTIONS[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

// Layout moves below this many pixels a frame count as settled.
constexpr float SETTLED_PIXELS = 1;

bool Held(const std::string& control) {
  return !control.empty() && Input::GetButton(control);
}

/// Went down this frame, also when it came up again before the frame (a quick tap).
bool WentDown(const std::string& control) {
  return !control.empty() && Input::GetButtonDown(control);
}

bool InsideScreen(Rect r) {
  Vector2 screen = Canvas::ScreenSize();
  return r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y;
}

}  // namespace

void EventSystem::OnEnable() {
  enabled_.push_back(this);
  // A new screen reached with the keys shows its focus at once.
  refocus_ = Input::focusByKeys();
  lastCentres_.clear();
}

void EventSystem::OnDisable() {
  std::erase(enabled_, this);
  pointers_.clear();
  submitPressed_ = nullptr;
}

bool EventSystem::focusVisible() const {
  return Input::focusByKeys() && navigating() && selected_.get();
}

bool EventSystem::navigating() const {
  if (!sendNavigationEvents) return false;
  // A panel that captures focus overrides an active NavigationOff.
  return !NavigationOff::AnyActive() || CancelHandler::AnyCapturesFocus();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  selected_ = go;
  // Lets DropLostSelection tell a selected object that was destroyed from having had no selection.
  hadSelection_ = go != nullptr;
}

void EventSystem::Select(GameObject* go) {
  SetSelectedGameObject(go);
  refocus_ = false;
}

void EventSystem::Update() {
  if (current() != this) return;
  // Pointers come before the keys, so a key pressed in the same frame has the last word on
  // focusByKeys.
  Process(Input::pointerEvents());
  // The rising edge of the held state: a press made between frames (a test, a script) counts.
  bool submit = Held(submitControl), cancel = Held(cancelControl);
  bool submitDown = (submit && !submitHeld_) || WentDown(submitControl);
  bool cancelDown = (cancel && !cancelHeld_) || WentDown(cancelControl);
  submitHeld_ = submit;
  cancelHeld_ = cancel;
  if (!submit) submitPressed_ = nullptr;
  // A text field being edited takes the keys: they type, confirm and cancel there.
  if (!navigating() || InputField::capturingKeys()) {
    // Held states are still tracked while the keys are not used here; otherwise a key held through
    // text entry would count as a fresh press afterwards.
    for (int i = 0; i < 4; ++i) moveHeld_[i] = MoveHeld(i);
    repeating_ = -1;
    return;
  }
  // The pointer's own selection is checked only when a key is about to use it.
  if (Input::focusByKeys() || submitDown) DropLostSelection();
  if (refocus_) Refocus();
  Navigate();
  if (submitDown) {
    Input::SetFocusByKeys(true);
    Component* owner = nullptr;
    if (GameObject* sel = selected_.get(); sel && sel->activeInHierarchy()) {
      if (auto* h = FindHandler<ISubmitHandler>(sel, &owner)) {
        submitPressed_ = sel;
        h->OnSubmit();
      }
    } else {
      // A zero direction makes Move pick the first candidate when nothing usable is selected, and
      // it presses nothing.
      Move({});
    }
  }
  if (cancelDown) Cancel();
}

void EventSystem::DropLostSelection() {
  GameObject* sel = selected_.get();
  bool lost = !sel && hadSelection_;
  if (sel && !sel->activeInHierarchy()) lost = true;
  if (sel && !lost) {
    if (auto* s = sel->GetComponent<Selectable>()) {
      // Shown is judged on positions, so the layouts are brought up to date first.
      for (Canvas* c : Canvas::RootCanvasesTopFirst()) c->Refresh();
      lost = !Navigation::Shown(s);
    }
  }
  if (!lost) return;
  // Covered by a popup or scrolled away, it may come back: the focus returns to it then. What
  // closes (a popup's own button) leaves the way back as it was.
  if (sel && sel->activeInHierarchy()) returnTo_ = sel;
  SetSelectedGameObject(nullptr);
  submitPressed_ = nullptr;
  if (Input::focusByKeys()) {
    refocus_ = true;
    // Without earlier centres the next Refocus cannot count as settled, which forces at least one
    // more pass before a first candidate is picked.
    lastCentres_.clear();
  }
}

void EventSystem::Refocus() {
  if (!Input::focusByKeys()) {
    refocus_ = false;
    return;
  }
  std::vector<Vector2> centres;
  std::vector<Navigation::Candidate> candidates = Navigation::Candidates(&centres);
  // The place to return to comes first, then a default focus, then the first candidate of a
  // settled screen.
  for (const auto& c : candidates)
    if (returnTo_ && c.selectable->gameObject() == returnTo_.get() && InsideScreen(c.rect)) {
      Select(c.selectable->gameObject());
      returnTo_ = nullptr;
      return;
    }
  for (const auto& c : candidates)
    if (c.selectable->defaultFocus && InsideScreen(c.rect)) {
      Select(c.selectable->gameObject());
      return;
    }
  // Without a default in view, wait for the screen to stop moving (a page sliding in).
  bool settled = !candidates.empty() && centres.size() == lastCentres_.size();
  for (size_t i = 0; settled && i < centres.size(); ++i)
    settled = (centres[i] - lastCentres_[i]).sqrMagnitude() < SETTLED_PIXELS * SETTLED_PIXELS;
  lastCentres_ = std::move(centres);
  // When not settled, refocus_ stays set and the next Update tries again.
  if (settled)
    if (Selectable* first = Navigation::First(candidates)) Select(first->gameObject());
}

bool EventSystem::MoveHeld(int i) const {
  return Held(moveControls[i]) || Held(fixedMoveControls[i]);
}

void EventSystem::Navigate() {
  int pressed = -1;
  for (int i = 0; i < 4; ++i) {
    bool held = MoveHeld(i);
    bool tapped = WentDown(moveControls[i]) || WentDown(fixedMoveControls[i]);
    // If several directions go down in one frame, the highest index wins: up and right together
    // move right.
    if ((held && !moveHeld_[i]) || tapped) pressed = i;
    moveHeld_[i] = held;
  }
  if (pressed >= 0) {
    repeating_ = pressed;
    repeatLeft_ = repeatDelay;
    Move(MOVE_DIRECTIONS[pressed]);
    return;
  }
  if (repeating_ < 0) return;
  // Letting go of the repeating direction stops the repeat, even if another one is still held.
  if (!moveHeld_[repeating_]) {
    repeating_ = -1;
    return;
  }
  repeatLeft_ -= Time::unscaledDeltaTime;
  if (repeatLeft_ > 0) return;
  // Adding, not assigning, carries the overshoot over: at -0.02 with an interval of 0.1 the next
  // wait is 0.08, so the average rate holds.
  repeatLeft_ += repeatInterval;
  Move(MOVE_DIRECTIONS[repeating_]);
}

bool EventSystem::Move(Vector2 direction) {
  // Read before the flag is set below, because the first key press only reveals the focus.
  bool wasVisible = Input::focusByKeys();
  Input::SetFocusByKeys(true);
  refocus_ = false;
  std::vector<Navigation::Candidate> candidates = Navigation::Candidates();
  GameObject* sel = selected_.get();
  const Navigation::Candidate* from = nullptr;
  for (const auto& c : candidates)
    if (sel && c.selectable->gameObject() == sel) from = &c;
  if (!from) {
    Selectable* first = Navigation::First(candidates);
    // With no candidates this clears the selection.
    Select(first ? first->gameObject() : nullptr);
    return first != nullptr;
  }
  // The first key after the pointer shows the focus where it is.
  if (!wasVisible || direction.sqrMagnitude() == 0) return false;
  Selectable* next = Navigation::InDirection(from->rect, direction, candidates);
  if (!next) return false;
  Select(next->gameObject());
  return true;
}

bool EventSystem::Cancel() {
  Input::SetFocusByKeys(true);
  CancelHandler* h = Navigation::TopmostCancelHandler();
  return h && h->Cancel();
}

Vector2 EventSystem::ToScreen(const PointerEvent& e) const {
  if (!e.canvasSpace) return e.position;
  Vector2 screen = Canvas::ScreenSize();
  // Scales from the reference resolution to the output: x 960 of 1920 on a 1280 pixel wide output
  // gives 640.
  return {e.position.x * screen.x / referenceResolution.x,
          e.position.y * screen.y / referenceResolution.y};
}

GameObject* EventSystem::RaycastScreen(Vector2 screenPoint, float* scaleFactor) {
  for (Canvas* c : Canvas::RootCanvasesTopFirst()) {
    // Hit tests read the current layout, so each canvas is refreshed just before it is asked.
    c->Refresh();
    if (Graphic* g = c->Raycast(c->ScreenToCanvas(screenPoint))) {
      // Written on a hit and left alone on a miss, so the caller supplies the default.
      if (scaleFactor) *scaleFactor = c->scaleFactor();
      return g->gameObject();
    }
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (auto& s : pointers_) {
    // A negative id asks about any pointer.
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
  // The pointer takes over from the keys: the focus frame goes until the next key.
  if (!events.empty()) {
    Input::SetFocusByKeys(false);
    refocus_ = false;
    returnTo_ = nullptr;
  }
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
  // Compares the handling components, not the objects hit, so moving between a button's label and
  // its image causes no exit and enter.
  if (owner == s.hover.get()) return;
  if (auto* old = As<IPointerExitHandler>(s.hover)) old->OnPointerExit(s.data);
  s.hover = owner;
  if (auto* now = As<IPointerEnterHandler>(s.hover)) now->OnPointerEnter(s.data);
}

void EventSystem::Handle(const PointerEvent& e) {
  PointerState& s = State(e.pointerId);
  Vector2 pos = ToScreen(e);
  // Measured from this pointer's previous event; a Down resets it to zero below.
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
      // A second Down without an Up ends the earlier press first, so its handlers still get their
      // closing calls.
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
      // Press, click and drag are looked up separately because they may belong to different
      // ancestors, such as a button inside a scrolling list.
      owner = nullptr;
      FindHandler<IPointerClickHandler>(hit, &owner);
      s.click = owner;
      owner = nullptr;
      if (FindHandler<IDragHandler>(hit, &owner)) {
        s.drag = owner;
        // Sent at the press, before it is known whether the pointer will move far enough to drag.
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
          // Cleared so that ReleasePointer does not send a second OnPointerUp.
          s.press = nullptr;
          s.data.pointerPress = nullptr;
        }
        // Applies even when one component takes both press and drag, so a drag does not end in a
        // click.
        s.data.eligibleForClick = false;
      }
      // The event that crosses the threshold also delivers its first OnDrag, right after
      // OnBeginDrag.
      if (s.data.dragging)
        if (auto* d = As<IDragHandler>(s.drag)) d->OnDrag(s.data);
      break;
    }
    case PointerEvent::Type::Up:
      ReleasePointer(s, hit);
      // Marks the state for removal but keeps it until the next Process, so
      // IsPointerOverGameObject can still answer for a touch that has just ended.
      s.released = true;
      break;
  }
}

void EventSystem::ReleasePointer(PointerState& s, GameObject* hit) {
  // Handlers hear up, then click, then end of drag; the state is cleared afterwards because these
  // calls still read it.
  if (auto* up = As<IPointerUpHandler>(s.press)) up->OnPointerUp(s.data);
  Component* owner = nullptr;
  FindHandler<IPointerClickHandler>(hit, &owner);
  // The click handler found under the release must be the same component as at the press. Pressing
  // a button's label and releasing on its image counts, while sliding to another button does not.
  if (s.data.eligibleForClick && s.click.get() && owner == s.click.get())
    if (auto* c = As<IPointerClickHandler>(s.click)) c->OnPointerClick(s.data);
  if (s.data.dragging)
    if (auto* end = As<IEndDragHandler>(s.drag)) end->OnEndDrag(s.data);
  s.pressed = false;
  s.data.dragging = false;
  s.data.eligibleForClick = false;
  // Hover is left alone: a mouse stays over what it released on, and Process ends the hover of a
  // touch.
  s.press = s.click = s.drag = nullptr;
  s.data.pointerPress = s.data.pointerDrag = nullptr;
}
