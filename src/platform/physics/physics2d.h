#pragma once
// World-wide physics settings and queries: ray casts, overlaps, the layer collision matrix.

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/raycast_hit2d.h"

class Collider2D;

class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int AllLayers = ~0;
  /// Every layer but "Ignore Raycast".
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  /// Ray casts cast this far when no distance is given (world units).
  static constexpr float UNLIMITED_DISTANCE = 1.0e5f;

  /// Queries (ray casts and overlaps) see trigger colliders too.
  static inline bool queriesHitTriggers = false;

  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  /// Seconds of wall time spent inside the physics engine's own world step since start-up, for
  /// measuring how much of a frame the game adds around it.
  static double StepSeconds();

  /// First collider on the ray from origin along direction (any length) within distance whose
  /// layer is in layerMask. Empty hit when nothing is met or direction is zero.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                              float distance = UNLIMITED_DISTANCE,
                              int layerMask = DefaultRaycastLayers);
  /// Every collider on the ray, nearest first (one hit per collider).
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = UNLIMITED_DISTANCE,
                                              int layerMask = DefaultRaycastLayers);
  /// Colliders that overlap the circle, each once.
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vector2 point, float radius,
                                   int layerMask = DefaultRaycastLayers);
  /// A collider whose shape contains the point, or null.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);

  /// Objects on layers a and b pass through each other (or collide again with ignore false).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Every pair of layers collides again.
  static void ResetLayerCollisions();
  /// The matrix lets layers a and b collide.
  static bool LayersCollide(int a, int b);
};
