/*
 * Sends the player to a store address and leaves a lasting mark of the visit.
 */
#include "services/store_page.h"

#include "platform/device/application.h"
#include "platform/store/player_prefs.h"

namespace StorePage {

void RateUs(const std::string& url) {
  Application::OpenURL(url);
  PlayerPrefs::SetInt(RATE_US_KEY, 1);
  PlayerPrefs::Save();
}

}  // namespace StorePage
