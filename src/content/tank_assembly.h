#pragma once
// Assembles a battle tank from its art set: the hull body with its outline, the visual parts
// the wreck sequence knows by name ("Destroy Objects", "Wheels", "Tower", "Body"), sprung and
// pinned wheels, the track strung around them (among the pieces that vanish when the tank
// breaks), dust and exhaust emitters and the engine sounds.
// Player and enemy templates add their own driving components on top.

#include <string>
#include <vector>

#include "battle/world/battle_layers.h"
#include "battle/world/tags.h"
#include "platform/core/math.h"

struct TankArt;
class GameObject;
class Transform;
class Rigidbody2D;
class WheelJoint2D;
class HingeJoint2D;
class LineRenderer;
class ParticleSystem;
class AudioSource;
class Animator;

/// How to assemble one tank.
struct TankAssemblyDef {
  /// Name of the root object.
  std::string name = "Tank";
  /// Enemies face left: the whole picture and every offset is mirrored on x.
  bool mirrored = false;
  /// Root tag and the tag of the wheels that shells hit.
  std::string rootTag = Tags::PLAYER_MAIN;
  std::string partTag = Tags::PLAYER;
  /// Physics layer of the root and its parts (BattleLayers::PLAYER or BattleLayers::ENEMY).
  std::string layer = BattleLayers::PLAYER;
  /// Physics layer of the root (the hull) when it differs from the parts'; empty keeps layer.
  std::string hullLayer;
  /// Hull torque of the tank while accelerating, N m: the hull is made heavy enough that this
  /// torque tilts it without flipping it over.
  float moveTorque = 100;
};

/// What the assembly made, for the templates to wire their components to.
struct TankAssembly {
  GameObject* root = nullptr;
  Rigidbody2D* hull = nullptr;
  /// The root's first child: the visual parts, drawn as one group.
  GameObject* visual = nullptr;
  /// The root's second child: attachments that vanish with the tank (the health bar).
  GameObject* attachments = nullptr;
  GameObject* wheelsGroup = nullptr;
  GameObject* tower = nullptr;
  GameObject* body = nullptr;
  /// The turret's gun pivots, first the main one; each has a "FirePoint" child.
  std::vector<Transform*> guns;
  /// The muzzle of each gun, in the order of guns; firePoint is the main gun's.
  std::vector<Transform*> firePoints;
  /// The recoil of each gun (on its pivot; the trigger "Shoot" kicks its "Barrel" back).
  std::vector<Animator*> recoils;
  Transform* firePoint = nullptr;
  /// A road wheel (its picture width is the wheel diameter).
  Rigidbody2D* roadWheel = nullptr;
  std::vector<WheelJoint2D*> wheelJoints;
  std::vector<HingeJoint2D*> hingeJoints;
  LineRenderer* trackLine = nullptr;
  ParticleSystem* backDust = nullptr;
  ParticleSystem* frontDust = nullptr;
  ParticleSystem* smoke = nullptr;
  AudioSource* engineIdle = nullptr;
  AudioSource* engineMove = nullptr;
  AudioSource* gunShot = nullptr;
  /// Highest point of the tank above the root, world units (health bars sit above it).
  float topY = 0;
};

class TankAssembler {
 public:
  /// Art pixels per world unit.
  static constexpr float PIXELS_PER_UNIT = 100;
  /// The hull weighs STABILITY times what its own move torque would just lift off the ground.
  static constexpr float STABILITY = 3;
  static constexpr float MIN_HULL_MASS = 15;
  /// Each wheel weighs this share of the hull.
  static constexpr float WHEEL_MASS_SHARE = 0.06f;
  static constexpr float SUSPENSION_FREQUENCY = 6;
  static constexpr float SUSPENSION_DAMPING = 0.8f;
  static constexpr float WHEEL_FRICTION = 1.0f;

  /// Builds the tank at the origin (under construction, as a template does).
  static TankAssembly Build(const TankArt& art, const TankAssemblyDef& def);

  /// Hull mass, kg, for a tank whose wheels stand halfBase world units either side of its
  /// centre: STABILITY * moveTorque / (g * halfBase), at least MIN_HULL_MASS.
  static float HullMass(float moveTorque, float halfBase);
  /// The radius of a wheel's collider in art pixels: the outer edge of the track around it.
  static float WheelColliderRadius(const TankArt& art);
  /// trackAngle for the same arc on a tank mirrored on x, walked in the opposite direction (a
  /// mirrored tank strings its wheels back to front), for an arc of that many points. Degrees
  /// in (-180, 180].
  static float MirroredTrackAngle(float trackAngle, int points);
  /// The track's distance from a wheel centre, in collider radii (TrackOptions.tens_radius).
  static float TrackTension(const TankArt& art);
};
