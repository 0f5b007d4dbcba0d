#pragma once
// The game's page in the platform's app store, where the rate buttons send the player.

#include <string>

namespace StorePage {

/// The page's address.
inline constexpr const char* URL = "https://store.cannonridge.game/app/cannon-ridge";
/// Preference set to 1 once a rate button has sent the player to the page; the level-up screen
/// asks for a rating no more after that.
inline constexpr const char* RATE_US_KEY = "rateus";

/// Opens the page at url and remembers that the player went there (saved at once).
void RateUs(const std::string& url = URL);

}  // namespace StorePage
