#pragma once
// The loot-box window of the menu screens: the box sliding in and bursting, the row of cards,
// the coins and diamonds flying to the header's counters, and the presentation of a tank won.

class HeaderUI;
class RectTransform;

/// Builds the window and its LootBoxes controller into a menu scene's canvas root, over the
/// screen; while a box shows, the header bar is drawn over the window.
void BuildLootBoxWindow(RectTransform* root, HeaderUI* header);
