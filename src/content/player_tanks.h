#pragma once
// The player's battle tanks: one template per tank of the catalogue, named by its tankTemplate
// ("tank/scout"), assembled from the tank's art set. Each carries PlayerTankMovement and
// PlayerGunController with their authored parts wired: wheels, joints, track, dust, smoke,
// engine sounds, health bar, gun, muzzle, shell template and shot sound.

#include <string>

struct TankArt;
struct TankDataItem;
class GameObject;

/// The template the player's gun fires.
inline constexpr const char* SHELL_TEMPLATE = "battle/shell";
/// The health bar placed above every tank.
inline constexpr const char* HEALTH_BAR_TEMPLATE = "battle/health_bar";
/// World units between the top of a tank and its health bar.
inline constexpr float HEALTH_BAR_GAP = 0.45f;

/// Registers every tank, enemy and effect template of the battle, and the "TankShowcase" scene.
void RegisterTankTemplates();

/// Registers a template for each tank of the shared tank catalogue. A tank whose art set is
/// missing from the art index is logged and left out.
void RegisterPlayerTankTemplates();

/// Builds the player tank of this catalogue entry and art (under construction, at the origin).
GameObject* BuildPlayerTank(const TankDataItem& tank, const TankArt& art);

/// Gives a tank its health bar above topY (local units); nothing when the bar's template is
/// not registered. Returns the bar's object or null.
GameObject* AttachHealthBar(GameObject* attachments, float topY);
