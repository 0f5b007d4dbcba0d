#pragma once
// The battle's effect templates: dust, smoke, muzzle flash, radial explosion, ground hit,
// shield hit, tank explosion, coin sparkle and confetti. A one-shot effect plays its bursts at
// once and removes itself when its last particle is gone; dust and smoke also serve as the
// looping emitters on the tanks.

class GameAssets;
class ParticleSystem;

namespace Effects {
inline constexpr const char* kDust = "fx/dust";
inline constexpr const char* kSmoke = "fx/smoke";
inline constexpr const char* kMuzzleFlash = "fx/muzzle_flash";
inline constexpr const char* kRadialExplosion = "fx/radial_explosion";
inline constexpr const char* kGroundHit = "fx/ground_hit";
inline constexpr const char* kShieldHit = "fx/shield_hit";
inline constexpr const char* kTankExplosion = "fx/tank_explosion";
inline constexpr const char* kCoinSparkle = "fx/coin_sparkle";
inline constexpr const char* kConfetti = "fx/confetti";

/// Every effect template name above.
inline constexpr const char* kAll[] = {kDust,      kSmoke,     kMuzzleFlash,   kRadialExplosion,
                                       kGroundHit, kShieldHit, kTankExplosion, kCoinSparkle,
                                       kConfetti};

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
