#pragma once
// A bare engine with one 1920x1080 canvas (scale 1 at the fallback output size) and an event
// system, and helpers that build interface objects and push pointer events.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Input::Clear();
    Canvas::SetFallbackScreenSize({1920, 1080});
    canvas = MakeCanvas("Canvas", 0);
    canvas->Refresh({1920, 1080});
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override {
    Engine::Get().Reset();
    Input::Clear();
    Canvas::SetFallbackScreenSize({1280, 720});
  }

  static Canvas* MakeCanvas(const char* name, int order) {
    RectTransform* rt = CreateUIObject(name);
    auto* c = rt->gameObject()->AddComponent<Canvas>();
    c->sortingOrder = order;
    rt->gameObject()->AddComponent<CanvasScaler>();
    return c;
  }
  /// An element with its lower left corner at (x, y) in canvas units, size w x h.
  static RectTransform* Box(Transform* parent, float x, float y, float w, float h,
                            const char* name = "Box") {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return rt;
  }
  static Image* ImageBox(Transform* parent, float x, float y, float w, float h) {
    return Box(parent, x, y, w, h, "Image")->gameObject()->AddComponent<Image>();
  }
  Transform* root() const { return canvas->transform(); }

  /// Pointer events at canvas points (1920x1080 output: canvas y up, pixels y down).
  void Pointer(PointerEvent::Type type, float x, float y, int id = 0) {
    PointerEvent e;
    e.type = type;
    e.position = {x, 1080 - y};
    e.pointerId = id;
    events->Process({e});
  }
  void Tap(float x, float y, int id = 0) {
    Pointer(PointerEvent::Type::Down, x, y, id);
    Pointer(PointerEvent::Type::Up, x, y, id);
  }

  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};
