#pragma once
// The daily calendar of the hangar: a rounded window of ten day cells over a shade, the stage
// on which a claimed present opens (rays, flash, the diamond and box cards) and the layer the
// diamonds and boxes fly in to the header, run by DailyRewards; and the time source that
// starts the day's check. The window starts hidden and opens by itself when a present is due.

class DailyRewards;
class HeaderUI;
class RectTransform;

/// Builds the calendar into the menu's interface root, above what is built before it, and
/// places the time source in the scene. Returns the calendar's controller.
DailyRewards* BuildDailyRewardsWindow(RectTransform* root, HeaderUI* header);
