#pragma once
// How often leaving a battle asks for an interstitial: never on the first transition of an
// install, on every transition after it, and never while ads are switched off. The count lives
// in the preferences, so it carries over from run to run.

class InterstitialPacing {
 public:
  /// Preference key (int, default 0): transitions counted so far, held at 1 once it reached 2.
  static constexpr const char* COUNT_KEY = "countTransitionsToShowInterstitial";

  /// One transition out of a battle. With adsDeactivated nothing is counted or asked for;
  /// otherwise it is counted, and from the second on the ApplovinManager instance (if any) is
  /// asked for an interstitial. Returns whether one was asked for.
  static bool CountTransition(bool adsDeactivated);
};
