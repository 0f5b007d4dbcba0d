#pragma once
// The adverts of the game's own network, as the player sees them: a rewarded video is a
// full-screen card (a tank of the roster driving over a location, or a tip about boosters,
// upgrades or locations) with a five-second countdown before its close button; an
// interstitial is a card that may be closed after two seconds; the banner is a strip at the
// top centre. A card stops game time while it is up and survives a scene change.

#include <functional>

#include "platform/ads/ad_presenter.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class Button;
class GameObject;
class Text;

class AdCards : public AdPresenter {
 public:
  static constexpr float REWARDED_SECONDS = 5;
  static constexpr float INTERSTITIAL_SECONDS = 2;

  static AdCards& Shared();
  /// The card on screen, or null.
  static GameObject* OpenCard();
  static GameObject* Banner();
  /// Cards close themselves as soon as they may (the computer player's runs).
  static inline bool autoClose = false;

  void ShowFullScreen(AdFormat format, std::function<void(AdViewing)> done) override;
  void SetBannerVisible(bool visible, int widthPixels) override;

  /// Cards shown so far of each kind; they choose the next promotion (0 a tank, 1 boosters,
  /// 2 upgrades, 3 locations, then round again).
  int nextRewarded = 0;
  int nextInterstitial = 0;
};

/// One card on screen: counts down on real time, then offers its close button.
class AdCard : public Component {
 public:
  float seconds = AdCards::REWARDED_SECONDS;
  bool rewarded = true;
  Ref<Text> countdown;
  Ref<GameObject> countdownDial;
  /// Rewarded cards: the note under the picture while the video runs, and once it paid.
  Ref<GameObject> rewardNote;
  Ref<GameObject> rewardReady;
  Ref<Button> closeButton;
  Ref<Button> moreButton;
  /// The tank that drives over the card's picture, and its lane's width.
  Ref<Transform> driver;
  float laneWidth = 0;
  std::function<void(AdViewing)> done;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Close();
  void Click() { clicked_ = true; }
  float elapsed() const { return elapsed_; }

 private:
  float elapsed_ = 0;
  float keptTimeScale_ = 1;
  bool clicked_ = false;
  bool closed_ = false;
};
