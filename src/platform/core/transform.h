#pragma once
// Placement of a game object: local position, rotation (degrees; z is the one that matters in
// 2D, x and y turn an effect in 3D) and scale, relative to the parent.

#include <cstdint>
#include <string>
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
  Transform() = default;
  Transform(const Transform& other);
  Transform& operator=(const Transform&) = delete;
  ~Transform() override;
  void OnDestroy() override { Unlist(); }

  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  /// Degrees. z turns in the screen plane (counter-clockwise positive).
  const Vector3& localEulerAngles() const { return localEulerAngles_; }
  void SetLocalEulerAngles(Vector3 degrees);
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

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
  float localRotationZ() const { return localEulerAngles_.z; }
  void SetLocalRotationZ(float degrees) {
    SetLocalEulerAngles({localEulerAngles_.x, localEulerAngles_.y, degrees});
  }
  Vector3 eulerAngles() const;
  /// Product of the scales along the hierarchy (exact without rotated non-uniform parents).
  Vector3 lossyScale() const;

  /// Kept from call to call: rebuilt only after this object's or an ancestor's position,
  /// rotation, scale or parent changed.
  Affine localToWorld() const { return World(); }
  Affine worldToLocal() const { return WorldInverse(); }
  /// Changes whenever the world matrix is rebuilt: equal stamps, same placement, rotation and
  /// scale.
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
  void Rotate(float degreesZ) { SetLocalRotationZ(localEulerAngles_.z + degreesZ); }

  Transform* root() const;

  /// For the one system that keeps its own copy of placements (the physics world's bodies and
  /// shapes). While watched, a transform that moves, itself or through a parent, is listed once
  /// until the next TakeMoved; so the watcher looks at what moved, not at everything it keeps.
  void Watch();
  void Unwatch();
  /// The watched transforms that moved since the last call, each once, with their world
  /// matrices brought up to date. Clears the list.
  static void TakeMoved(std::vector<Transform*>* out);
  /// Puts a taken transform back on the list (the watcher found it needs a look after all).
  void ListMovedAgain() { List(); }

 private:
  friend class GameObject;
  /// This transform's placement changed (its own fields, a parent's or the parent itself): its
  /// world matrix and those under it are rebuilt when read.
  void WorldMoved();
  void List();
  void Unlist();
  const Affine& World() const;
  const Affine& WorldInverse() const;

  Vector3 localPosition_;
  Vector3 localEulerAngles_;
  Vector3 localScale_{1, 1, 1};
  /// Matrices built from the fields; rebuilt after a change. A transform is only ever clean
  /// when all its parents are, so a move stops going down at a child that is already dirty.
  struct Cache {
    Affine local, world, inverse;
    /// A new rotation or scale rebuilds the local matrix (sines and cosines); a new position
    /// only moves its translation.
    bool linearDirty = true, worldDirty = true;
    /// Stamps from one counter for the whole game: equal stamps mean the same matrix.
    uint64_t worldStamp = 0, inverseStamp = 0;
    int watchers = 0;
    bool listed = false;
  };
  mutable Cache cache_;
};
