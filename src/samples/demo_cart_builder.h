#pragma once
// Assembles the demo cart from a tank art set: a hull body with turret and gun pictures, wheels
// on sprung motor joints, the track strip, dust, exhaust, muzzle effects and the engine loop.
#include "platform/core/math.h"
#include "samples/demo_cart_art.h"

class DemoCart;

/// The cart with its hull centre at hullPosition; art pixels become scale / 100 world units.
DemoCart* BuildDemoCart(const DemoCartArt& art, Vector2 hullPosition, float scale);
