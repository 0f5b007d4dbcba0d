#pragma once
// What puts an advert in front of the player. The ad network decides which advert runs and
// when; the presenter draws it and says when the player closed it. The game installs its own.

#include <functional>

enum class AdFormat { Banner, Interstitial, Rewarded };

/// How a full-screen advert ended.
struct AdViewing {
  /// The player watched it to the end (for a rewarded video: the reward is earned).
  bool completed = false;
  /// The player tapped the advert itself.
  bool clicked = false;
};

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  /// Puts a full-screen advert up; done runs once, on the main thread, when it is closed.
  virtual void ShowFullScreen(AdFormat format, std::function<void(AdViewing)> done) = 0;
  /// Shows or hides the banner strip: widthPixels wide at the top centre of the screen.
  virtual void SetBannerVisible(bool visible, int widthPixels) = 0;
};
