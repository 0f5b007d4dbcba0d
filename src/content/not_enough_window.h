#pragma once
// The not-enough window of the menu scenes: a rounded popup over a dimmed backdrop that names the
// currency that is short, with a video that pays some of it, a button into the shop and a close
// button. It starts hidden; a purchase that falls short opens it.

class DontEnoughtCoins;
class RectTransform;

/// Who pays the window's videos in a scene.
enum class VideoRewardPayer {
  /// The scene's own controller pays them (the hangar).
  Scene,
  /// The window brings its payer along (a menu without a hangar).
  Window,
};

/// Builds the window and its controller into the menu's interface root.
DontEnoughtCoins* BuildNotEnoughWindow(RectTransform* root, VideoRewardPayer payer);
