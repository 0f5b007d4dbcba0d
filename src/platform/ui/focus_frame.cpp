/*
 * Draws a pulsing outline around a focused object as plain coloured triangles, without a texture.
 * Target asks the event system which object has the visible focus. Draw converts that object's
 * rectangle to output pixels, and BuildMesh stacks four bands around it through Band: glow, two
 * dark edges, then the bright line. The mesh functions append to the caller's vectors, so Draw
 * clears its buffers before each build.
 */
#include "platform/ui/focus_frame.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

constexpr float HALF_TURN = 3.14159265f;
// Points on each rounded corner.
constexpr int CORNER_STEPS = 10;

Color Faded(Color c, float alpha) {
  return {c.r, c.g, c.b, c.a * alpha};
}

// A closed band between two offsets of the rounded rectangle, coloured from inner to outer.
void Band(Rect r, float radius, float inner, float outer, Color innerColor, Color outerColor,
          std::vector<Vertex2D>& vertices, std::vector<int>& indices) {
  const Vector2 centres[4] = {{r.x + radius, r.y + radius},
                              {r.x + r.width - radius, r.y + radius},
                              {r.x + r.width - radius, r.y + r.height - radius},
                              {r.x + radius, r.y + r.height - radius}};
  int first = static_cast<int>(vertices.size());
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    // Clockwise on the screen (y down): top left, top right, bottom right, bottom left.
    float start = HALF_TURN + static_cast<float>(k) * HALF_TURN / 2;
    // Both ends of the quarter turn are included, giving 11 point pairs per corner and 44 in all.
    // The straight sides need no points of their own: they appear where one corner's last pair
    // joins the next corner's first.
    for (int j = 0; j <= CORNER_STEPS; ++j) {
      float a = start + static_cast<float>(j) * (HALF_TURN / 2) / CORNER_STEPS;
      Vector2 dir{std::cos(a), std::sin(a)};
      vertices.push_back({centres[k] + dir * (radius + inner), innerColor, {}});
      vertices.push_back({centres[k] + dir * (radius + outer), outerColor, {}});
      ++count;
    }
  }
  for (int i = 0; i < count; ++i) {
    // The modulo closes the ring by joining pair 43 back to pair 0. Indices start at first because
    // earlier bands may already fill the vector.
    int a = first + 2 * i, b = first + 2 * ((i + 1) % count);
    indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
}

}  // namespace

GameObject* FocusFrame::Target() {
  EventSystem* es = EventSystem::current();
  return es && es->focusVisible() ? es->currentSelectedGameObject() : nullptr;
}

float FocusFrame::Pulse(float seconds) {
  // Starts at 0.5; with a period of 1.2 seconds it peaks at 1 after 0.3 seconds and reaches 0
  // after 0.9.
  return 0.5f + 0.5f * std::sin(2 * HALF_TURN * seconds / PULSE_SECONDS);
}

void FocusFrame::BuildMesh(Rect pixels, float scale, float pulse, float alpha,
                           std::vector<Vertex2D>& vertices, std::vector<int>& indices) {
  // The 0.3 cap keeps opposite corner centres from crossing on small objects: at scale 1, a 50
  // pixel high button gets radius 15 instead of 30.
  float radius = std::min(CORNER_RADIUS * scale, std::min(pixels.width, pixels.height) * 0.3f);
  // The corners' centres stay where the object's own corners are; the bands grow outwards.
  Rect core{pixels.x, pixels.y, pixels.width, pixels.height};
  // At scale 1 and pulse 0 the line spans 6 to 14, with dark edges at 3.5 to 6 and 14 to 16.5 and
  // glow out to 38.5. The pulse shifts them all by up to 3 without changing their widths.
  float line0 = (MARGIN + PULSE_GROW * pulse) * scale;
  float line1 = line0 + LINE_WIDTH * scale;
  float edge = EDGE_WIDTH * scale;
  Color glow = Faded(GLOW_COLOR, alpha * (0.55f + 0.45f * pulse));
  Band(core, radius, line1 + edge, line1 + edge + GLOW_WIDTH * scale, glow, Faded(glow, 0),
       vertices, indices);
  Band(core, radius, line0 - edge, line0, Faded(EDGE_COLOR, alpha), Faded(EDGE_COLOR, alpha),
       vertices, indices);
  Band(core, radius, line1, line1 + edge, Faded(EDGE_COLOR, alpha), Faded(EDGE_COLOR, alpha),
       vertices, indices);
  Color line = Faded(LINE_COLOR, alpha);
  Band(core, radius, line0, line1, line, line, vertices, indices);
}

void FocusFrame::Draw(GameObject* go, UIDrawContext& ctx) {
  auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
  if (!rt || !ctx.renderer) return;
  Rect w = rt->worldRect();
  float s = ctx.scaleFactor;
  // Canvas y goes up, so the object's top edge gives the pixel y: on a 1080 high output at scale
  // 1, y 100 and height 50 start at 930.
  Rect px{w.x * s, ctx.screenHeight - (w.y + w.height) * s, w.width * s, w.height * s};
  static std::vector<Vertex2D> vertices;
  static std::vector<int> indices;
  vertices.clear();
  indices.clear();
  BuildMesh(px, s, Pulse(Time::unscaledTime), ctx.alpha, vertices, indices);
  ctx.renderer->DrawTriangles(nullptr, vertices.data(), static_cast<int>(vertices.size()),
                              indices.data(), static_cast<int>(indices.size()));
}
