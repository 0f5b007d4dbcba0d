#pragma once
// The keyboard and gamepad focus, drawn: a rounded glowing outline just outside the selected
// object, a bright gold line between two thin dark edges (it reads on light panels and dark
// backdrops alike) inside a soft glow that gently pulses. The canvas draws it right after the
// selected object and its children, so what lies in front of the object still covers it.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer2d.h"

class GameObject;
struct UIDrawContext;

class FocusFrame {
 public:
  /// Canvas units between the object's edge and the bright line (the pulse adds up to PULSE_GROW).
  static constexpr float MARGIN = 6;
  static constexpr float PULSE_GROW = 3;
  static constexpr float LINE_WIDTH = 8;
  static constexpr float EDGE_WIDTH = 2.5f;
  static constexpr float GLOW_WIDTH = 22;
  /// Corner radius of the object's own rounded shape (capped by its size).
  static constexpr float CORNER_RADIUS = 30;
  /// Seconds of one pulse (unscaled time: a paused battle's panel pulses too).
  static constexpr float PULSE_SECONDS = 1.2f;
  static constexpr Color LINE_COLOR{1, 0.88f, 0.25f, 1};
  static constexpr Color EDGE_COLOR{0.08f, 0.1f, 0.14f, 0.85f};
  static constexpr Color GLOW_COLOR{1, 0.84f, 0.3f, 0.75f};

  /// The object the frame goes around now (the visible focus), or null.
  static GameObject* Target();
  /// Draws the frame around go (a canvas calls it after go's subtree when go is the Target).
  static void Draw(GameObject* go, UIDrawContext& ctx);
  /// The frame's triangles around a rectangle in output pixels (y down): `scale` output pixels
  /// per canvas unit, `pulse` 0..1, `alpha` the group alpha it is drawn with.
  static void BuildMesh(Rect pixels, float scale, float pulse, float alpha,
                        std::vector<Vertex2D>& vertices, std::vector<int>& indices);
  /// 0..1, a smooth breath over PULSE_SECONDS.
  static float Pulse(float seconds);
};
