#pragma once
// Resizes its own rectangle to what its content asks for: a label to its text, a row to its
// children plus padding and spacing (scroll area contents).

#include "platform/core/component.h"

class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout();
};
