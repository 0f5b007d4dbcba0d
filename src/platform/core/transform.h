#pragma once
// Placement of a game object: local position, rotation (degrees; z is the one that matters in
// 2D, x and y turn an effect in 3D) and scale, relative to the parent.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

/// Affine map: a 3x3 linear part (rows) and a translation.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 t;
  Vector3 Apply(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
  }
  Vector3 ApplyVector(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z,
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
  }
  Affine operator*(const Affine& b) const;
  Affine Inverse() const;
  static Affine TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale);
};

class Transform : public Cloneable<Transform> {
 public:
  Vector3 localPosition;
  /// Degrees. z turns in the screen plane (counter-clockwise positive).
  Vector3 localEulerAngles;
  Vector3 localScale{1, 1, 1};

  Transform* parent() const;
  /// Keeps the world placement when worldPositionStays is true (the default).
  void SetParent(Transform* newParent, bool worldPositionStays = true);

  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Direct or deeper child by name; "a/b" walks a path.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* other) const;

  Vector3 position() const { return World().t; }
  void SetPosition(Vector3 world);
  /// World rotation about z in degrees (the sum along the hierarchy).
  float rotationZ() const;
  void SetRotationZ(float worldDegrees);
  float localRotationZ() const { return localEulerAngles.z; }
  void SetLocalRotationZ(float degrees) {
    localEulerAngles.z = degrees;
    Moved();
  }
  Vector3 eulerAngles() const;
  /// Product of the scales along the hierarchy (exact without rotated non-uniform parents).
  Vector3 lossyScale() const;

  /// Kept from call to call: rebuilt only when this object's or an ancestor's position,
  /// rotation, scale or parent differs from what the kept one was built from.
  Affine localToWorld() const { return World(); }
  Affine worldToLocal() const { return WorldInverse(); }
  /// Changes whenever the world matrix does: equal stamps, same placement, rotation and scale.
  uint64_t worldStamp() const {
    World();
    return cache_.worldStamp;
  }
  Vector3 TransformPoint(Vector3 local) const { return World().Apply(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldInverse().Apply(world); }
  Vector3 TransformDirection(Vector3 local) const;
  Vector3 right() const { return TransformDirection({1, 0, 0}); }
  Vector3 up() const { return TransformDirection({0, 1, 0}); }

  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(float degreesZ) {
    localEulerAngles.z += degreesZ;
    Moved();
  }

  Transform* root() const;

  /// For passes over many objects that share parents (the physics world reading the scene,
  /// bodies writing their placements, tracks following their wheels). While one of these is
  /// open, transforms change only through Transform's own methods (SetPosition, SetRotationZ,
  /// SetLocalRotationZ, Translate, Rotate, SetParent), never by writing the fields: each world
  /// matrix is checked against its fields once, and the methods make a moved transform and
  /// everything under it be checked again. Scopes nest.
  class CheckOnceScope {
   public:
    CheckOnceScope();
    ~CheckOnceScope();
    CheckOnceScope(const CheckOnceScope&) = delete;
    CheckOnceScope& operator=(const CheckOnceScope&) = delete;
  };

 private:
  /// Matrices built from the fields as they were last read; a copy of the transform starts
  /// without them.
  struct Cache {
    Cache() = default;
    Cache(const Cache&) {}
    Cache& operator=(const Cache& other) {
      if (this != &other) localStamp = worldStamp = inverseStamp = checkedInScope = 0;
      return *this;
    }
    /// The fields the local matrix was built from, in the order Transform declares them.
    Vector3 position, euler, scale;
    Affine local, world, inverse;
    /// Stamps from one counter for the whole game: equal stamps mean the same matrix.
    uint64_t localStamp = 0, worldStamp = 0, inverseStamp = 0;
    uint64_t worldFromLocal = 0, worldFromParent = 0;
    const Transform* worldParent = nullptr;
    /// The check-once scope in which the world matrix was last checked.
    uint64_t checkedInScope = 0;
  };
  /// A method changed the placement: inside a check-once scope this transform and everything
  /// under it are checked again.
  void Moved();
  const Affine& LocalMatrix() const;
  const Affine& World() const;
  const Affine& WorldInverse() const;
  mutable Cache cache_;
};
