#pragma once
// Clips everything below this object to its rectangle (scroll areas, lists). Nested clips
// intersect. The clip is the axis-aligned bounds of the rectangle in output pixels.

#include "platform/core/component.h"

class RectMask2D : public Cloneable<RectMask2D> {};
