#pragma once
// What the player's gun and the enemies' guns fire, in one place: the kind of shot, the angles
// of its shells drawn from Random, the shells themselves, the muzzle flash and the firing sound.
// Each gun keeps its own order of the other effects (recoil, animation, reload) around these.

#include <array>
#include <cstddef>

class AudioSource;
class Component;
class Transform;
struct Template;

class GunShots {
 public:
  /// One shell; two, the second one a gun's second-shot delay later; or a fan of three.
  enum class Kind { Single, Double, Triple };

  /// The angle offsets (degrees) of the shells that leave the gun at once, in firing order.
  struct Offsets {
    std::array<float, 3> degrees{};
    std::size_t count = 0;
    const float* begin() const { return degrees.data(); }
    const float* end() const { return degrees.data() + count; }
  };

  /// Double wins when a gun is marked both double and triple.
  static Kind KindOf(bool isDoubleShot, bool isTripleShot);
  /// Scatter half-angle in degrees for an accuracy of 0..100: |p * 10 / 100 - 10|.
  static float ScatterOf(float scatterPercent);
  /// The shells that leave at once for a shot of this kind, drawn from Random in firing order:
  /// one within +-scatter (a double shot's first shell too, its second is drawn when it
  /// leaves), or the fan's left in [-10, -8], middle in [-1, 1] and right in [8, 10], where
  /// the scatter plays no part.
  static Offsets Draw(Kind kind, float scatter);

  /// The muzzle: firePoint, or the owner's own transform without one.
  static Transform* Muzzle(Component& owner, Transform* firePoint);
  /// The gun's world angle in degrees: the barrel's, or the owner's without one.
  static float GunAngle(Component& owner, Transform* gun);
  /// A shell of bulletTemplate at the muzzle turned to rotationZ, launched at speed and
  /// carrying damage and the owner's tag. Without a template it is reported, naming `who`.
  static void SpawnShell(Component& owner, const char* who, const Template* bulletTemplate,
                         Transform* muzzle, float rotationZ, float speed, float damage);
  /// The battle's muzzle flash at the muzzle turned to rotationZ, gone after its emission
  /// cycle. Nothing without the shared assets or their flash.
  static void MuzzleFlash(Transform* muzzle, float rotationZ);
  /// The firing sound, while sound is on.
  static void PlaySound(AudioSource* source);
};
