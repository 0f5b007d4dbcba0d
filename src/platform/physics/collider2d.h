#pragma once
// The shape side of 2D physics. A collider belongs to the nearest body up its object's hierarchy;
// without one it gets a static body of its own. Sizes follow the transform's lossy scale: the
// shape is rebuilt when the scale, the shape fields or the offset change, and when a collider on
// a child object moves relative to its body.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/physics/uncopied.h"
#include "platform/render/bounds.h"

class b2Body;
class b2Fixture;
class Rigidbody2D;
struct ShapeBuilder;

class Collider2D : public Component {
 public:
  /// A trigger reports overlaps (OnTriggerEnter2D / OnTriggerExit2D) and pushes nothing.
  bool isTrigger = false;
  /// kg per square unit; decides the mass only for bodies with useAutoMass.
  float density = 1;
  float friction = 0.4f;
  /// Restitution: 0 stops dead, 1 bounces back at full speed.
  float bounciness = 0;
  /// Shape offset in the object's local space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 v);

  /// The body this collider belongs to, or null for one with a static body of its own.
  Rigidbody2D* attachedRigidbody() const { return *rb_; }
  /// World box around the shape as placed now; empty while the collider is off.
  Bounds bounds() const;
  /// The world point lies inside the shape (edges contain no points).
  bool OverlapPoint(Vector2 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Adds the shapes in the object's local space (the builder places and scales them).
  virtual void BuildShapes(ShapeBuilder& builder) const = 0;
  /// A shape field changed: the shape is built again before the next query or step.
  void ShapeEdited();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  /// Joins the nearest body up the hierarchy, or a static body of its own.
  void Attach();
  void Detach();
  void Rebuild();
  void CreateFixtures();
  void DestroyFixtures();
  /// Before each step: layer, material, shape and scale changes; moves its own static body.
  void Sync();
  void ApplyMaterial();
  /// Where a child collider sits in its body's object space (identity on the body's object).
  Affine PlacementOnBody() const;
  bool PlacementMoved() const;

  struct Material {
    bool isTrigger = false;
    float density = 0, friction = 0, bounciness = 0;
    bool operator==(const Material&) const = default;
  };

  Uncopied<b2Body*> body_;
  Uncopied<bool> ownsBody_;
  Uncopied<Rigidbody2D*> rb_;
  Uncopied<std::vector<b2Fixture*>> fixtures_;
  Uncopied<Material> material_;
  Uncopied<int> layer_;
  Vector2 offset_;
  Uncopied<bool> shapeEdited_;
  /// Waits in the world's list of edited shapes.
  Uncopied<bool> editListed_;
  Uncopied<Vector3> scale_;
  /// Placement in the body's object space, for a collider on a child object of its body.
  Uncopied<Affine> placement_;
  Uncopied<Vector3> ownPosition_;
  Uncopied<float> ownRotation_;
  Uncopied<bool> registered_;
  /// World stamps of this object and of its body's object when their placement was last found
  /// unchanged; 0 checks again.
  Uncopied<uint64_t> checkedSelf_;
  Uncopied<uint64_t> checkedBody_;
};
