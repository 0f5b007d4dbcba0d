#pragma once
// The header bar of the menu screens, laid out on the 1920 x 1080 reference canvas as a strip
// 120 units high along the top, leaving the first 170 units on the left to a screen's Back
// button. Left to right: the player level badge with its progress bar, the loot-box button with
// its count and hint, coins and diamonds each with a "+" into the shop, the leaderboard button and
// the settings button.

class HeaderUI;
class RectTransform;

/// Builds the strip and its HeaderUI into a menu scene's canvas root. The settings, leaderboard
/// and loot-box stand-in windows are one "coming soon" window built with it; a scene that has a
/// real window puts it into the returned header's field instead (the shop window always does).
HeaderUI* BuildHeaderBar(RectTransform* root);
