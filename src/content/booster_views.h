#pragma once
// The hangar's booster pieces: the strip of the selected tank's three booster cells with its
// hint arrow, and the booster window that opens over the hangar (a row of booster cards, the
// selected booster's texts, buy, upgrade and choose, the three slot cells and close).

class RectTransform;

/// The "Boosters" strip in the hangar's right area, with its Booster controller.
void BuildBoosterCells(RectTransform* root);
/// The booster window over the whole hangar, closed, with its ScrollBoosters controller. Built
/// after the hangar's other pieces, so it covers them when open.
void BuildBoosterWindow(RectTransform* root);
