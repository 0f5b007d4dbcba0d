#pragma once
// The demo's ground: a long rolling hill drawn as a spline shape with the field pictures and a
// matching edge collider, and a darker, higher copy behind it for depth.
#include "platform/core/math.h"

class SplineShape;

struct DemoTerrainDef {
  /// World x where the hill starts and its length in world units.
  float startX = -30;
  float length = 200;
  /// World units between control points.
  float step = 8;
  /// Mean height of the surface and how far the hills rise and fall around it.
  float baseY = -3;
  float amplitude = 1.6f;
  /// Art folder of the location ("terrain/field").
  const char* location = "terrain/field";
};

/// Heights of the control points: a sum of two slow waves plus a little chance (Random), flat
/// for the first few points so the cart starts level.
float DemoHillHeight(const DemoTerrainDef& def, int index, float jitter);

/// Builds both shapes and returns the playable one (it carries the EdgeCollider2D).
SplineShape* BuildDemoTerrain(const DemoTerrainDef& def);
