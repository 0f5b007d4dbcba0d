#pragma once
// Keyboard and gamepad navigation between selectables. A selectable can take the focus when it is
// active, interactable and shown: its middle lies on the screen and the pointer would hit it
// there (nothing in front covers it). While a panel that captures focus is open (a CancelHandler),
// only the selectables under the topmost such panel count. A move picks the nearest candidate
// in the direction, with sideways distance weighing more than distance along the direction.

#include <vector>

#include "platform/core/math.h"

class CancelHandler;
class GameObject;
class Selectable;

namespace Navigation {

/// Sideways distance counts this many times the distance along the direction of a move.
inline constexpr float SIDEWAYS_WEIGHT = 2.5f;

struct Candidate {
  Selectable* selectable = nullptr;
  /// Output pixels, y up (one space for every canvas, whatever its scale).
  Rect rect;
};

/// The selectables navigation may land on now, in draw order. everyCentre, when given, gets
/// the middles (canvas units) of all active selectables in scope, shown or not: whether the
/// screen still moves (a page sliding in from off the screen).
std::vector<Candidate> Candidates(std::vector<Vector2>* everyCentre = nullptr);
/// Where a selectable is in output pixels (y up); false when it cannot take the focus now.
bool Shown(const Selectable* s, Rect* rect = nullptr);
/// The best candidate from `from` in `direction` (a unit axis, y up), or null at an edge.
Selectable* InDirection(Rect from, Vector2 direction, const std::vector<Candidate>& candidates);
/// The one to start from: the first marked defaultFocus, else the top-left-most.
Selectable* First(const std::vector<Candidate>& candidates);
/// The topmost active cancel handler (drawn last), or null.
CancelHandler* TopmostCancelHandler();
/// The topmost active handler that captures focus, or null.
CancelHandler* FocusScope();

}  // namespace Navigation
