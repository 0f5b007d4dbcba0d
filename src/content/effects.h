#pragma once
// The battle's effect templates: dust, smoke, muzzle flash, radial explosion, ground hit,
// shield hit, tank explosion, coin sparkle and confetti. A one-shot effect plays its bursts at
// once and removes itself when its last particle is gone; dust and smoke also serve as the
// looping emitters on the tanks.

class GameAssets;
class ParticleSystem;

namespace Effects {
inline constexpr const char* DUST = "fx/dust";
inline constexpr const char* SMOKE = "fx/smoke";
inline constexpr const char* MUZZLE_FLASH = "fx/muzzle_flash";
inline constexpr const char* RADIAL_EXPLOSION = "fx/radial_explosion";
inline constexpr const char* GROUND_HIT = "fx/ground_hit";
inline constexpr const char* SHIELD_HIT = "fx/shield_hit";
inline constexpr const char* TANK_EXPLOSION = "fx/tank_explosion";
inline constexpr const char* COIN_SPARKLE = "fx/coin_sparkle";
inline constexpr const char* CONFETTI = "fx/confetti";

/// Every effect template name above.
inline constexpr const char* ALL[] = {DUST,       SMOKE,      MUZZLE_FLASH,   RADIAL_EXPLOSION,
                                      GROUND_HIT, SHIELD_HIT, TANK_EXPLOSION, COIN_SPARKLE,
                                      CONFETTI};

/// Registers the effect templates. Safe to call again.
void RegisterEffectTemplates();

/// Points the effect fields of assets (dustEffect ... tankExplosion) at the templates;
/// registers them first when needed. Null does nothing.
void FillGameAssetsEffects(GameAssets* assets);

/// Turns an emitter into tank dust: brown puffs kicked up and back, world space, rate 0 until
/// the driving sets one.
void ConfigureDust(ParticleSystem& ps);
/// Turns an emitter into exhaust smoke: grey puffs rising and spreading, world space.
void ConfigureSmoke(ParticleSystem& ps);
}  // namespace Effects
