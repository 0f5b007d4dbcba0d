#pragma once
// Lays out a tree of interface objects: size fitters from the leaves up, then anchors and row
// layouts from the top down. Canvases run it before drawing and before pointer routing; game
// code runs it when it needs a size at once (a label's width right after setting its text).

class GameObject;
class RectTransform;

namespace LayoutRebuilder {
void RebuildTree(GameObject* root);
void ForceRebuildLayoutImmediate(RectTransform* rt);
}  // namespace LayoutRebuilder
