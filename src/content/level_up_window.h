#pragma once
// The level-up window of the menu screens, laid out on the 1920 x 1080 reference canvas: the
// experience bar between the two level stars in a rounded window over a dark backdrop that
// leaves the header strip in sight, the presents show (flash, rays, the small loot box that
// flies to the header's box counter, a newly opened tank), and the rate-us screen beside it.

class HeaderUI;
class LevelUp;
class RectTransform;

/// Builds the window and its LevelUp into a menu scene's canvas root; it opens by itself when
/// the scene starts with a level-up waiting. header may be null (no box counter to fly to).
LevelUp* BuildLevelUpWindow(RectTransform* root, HeaderUI* header);
