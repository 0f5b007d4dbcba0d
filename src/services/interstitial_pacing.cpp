/*
 * Turns a stored count into a yes or no: 0 becomes 1 without asking, while 1 reaches 2, asks and
 * is set back to 1.
 */
#include "services/interstitial_pacing.h"

#include "platform/store/player_prefs.h"
#include "services/applovin_manager.h"

bool InterstitialPacing::CountTransition(bool adsDeactivated) {
  if (adsDeactivated) return false;
  int n = PlayerPrefs::GetInt(COUNT_KEY, 0) + 1;
  if (n < 2) {
    PlayerPrefs::SetInt(COUNT_KEY, n);
    return false;
  }
  PlayerPrefs::SetInt(COUNT_KEY, 1);
  if (ApplovinManager* ads = ApplovinManager::instance.get()) ads->ShowInterstitial();
  return true;
}
