#pragma once
// The interface parts of one object (its rectangle, graphics, group, clip, layout), found once
// and remembered until the object's components change. The canvas walks its tree every frame
// for layout, drawing and pointer hits; asking each object for each kind again would cost more
// than the drawing itself.

#include <vector>

class GameObject;
class RectTransform;
class Graphic;
class CanvasGroup;
class Mask;
class RectMask2D;
class LayoutGroup;
class ContentSizeFitter;

struct UINode {
  RectTransform* rect = nullptr;
  CanvasGroup* group = nullptr;
  Mask* mask = nullptr;
  RectMask2D* rectMask = nullptr;
  LayoutGroup* layout = nullptr;
  ContentSizeFitter* fitter = nullptr;
  /// In component order.
  std::vector<Graphic*> graphics;
};

namespace UINodes {
/// The parts of go; valid until its components change (the next call notices).
const UINode& Of(const GameObject* go);
/// Forgets everything (tests, scene changes).
void Clear();
}  // namespace UINodes
