#pragma once
// Where content sits inside a rectangle: text in a label, children in a row layout.

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
/// 0 top, 0.5 middle, 1 bottom (measured downward from the top edge).
inline float AnchorFromTop(TextAnchor a) {
  int row = static_cast<int>(a) / 3;  // three anchors to a row
  return static_cast<float>(row) * 0.5f;
}
