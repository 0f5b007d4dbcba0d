#pragma once
// What the board accepts from a client: names, ids, secrets, locales, and whether a rating
// fits the battle it was posted for.

#include <cstdint>
#include <string>

namespace board {

/// Most enemies an arcade battle keeps in play.
constexpr int64_t ARCADE_ENEMIES_IN_PLAY = 3;
/// The arcade spawner starts a wave half a second after a loss and a wave refills at most the
/// three places in play, so no battle destroys more than 3 enemies per half second: 6 a second.
/// The default bound allows a third more than that.
constexpr double MAX_KILLS_PER_SECOND = 8;
/// The longest battle a rating may claim, seconds (a day).
constexpr int64_t MAX_BATTLE_SECONDS = 86400;

/// Valid UTF-8 (no overlong forms, no surrogates), 1 to 10 characters, no control character,
/// not only spaces.
bool IsValidName(const std::string& name);
/// 10 to 32 letters and digits, as the game generates them.
bool IsValidAccountId(const std::string& id);
/// 32 to 256 printable ASCII characters: the install's random secret in text form.
bool IsValidSecret(const std::string& secret);
/// The region of a locale such as ru_RU, en-US or pt_BR.UTF-8, upper case; empty when none.
std::string CountryFromLocale(const std::string& locale);
/// Whether `rating` enemies can be destroyed in a battle of `seconds`.
bool IsPlausibleRating(int64_t rating, int64_t seconds, double maxKillsPerSecond);

}  // namespace board
