#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "support/test_game.h"

namespace {
// The world matrix built afresh from the fields, parent by parent.
Affine Fresh(const Transform* t) {
  Affine local = Affine::TRS(t->localPosition, t->localEulerAngles, t->localScale);
  return t->parent() ? Fresh(t->parent()) * local : local;
}

bool SameBits(const Affine& a, const Affine& b) {
  return std::memcmp(a.m, b.m, sizeof(a.m)) == 0 && std::memcmp(&a.t, &b.t, sizeof(a.t)) == 0;
}
}  // namespace

// The kept world matrices of a chain grandparent > parent > child are read after every change,
// and each must be what building them afresh gives, to the bit.
TEST(Transform, KeptWorldMatrixFollowsEveryChangeUpTheChain) {
  TestGame game;
  GameObject* top = GameObject::Create("top");
  GameObject* mid = GameObject::Create("mid", top->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  GameObject* other = GameObject::Create("other");
  other->transform()->localPosition = {-7, 3, 0};
  other->transform()->localEulerAngles = {0, 0, 33};
  Transform* t = top->transform();
  Transform* m = mid->transform();
  Transform* l = leaf->transform();
  l->localPosition = {1, 2, 0};

  struct Change {
    std::string what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"top moves along x alone", [&] { t->localPosition.x = 4; }},
      {"top moves",
       [&] {
         t->localPosition = {4, -1.5f, 0};
       }},
      {"mid turns", [&] { m->localEulerAngles.z = 30; }},
      {"mid turns again", [&] { m->Rotate(15); }},
      {"top scales",
       [&] {
         t->localScale = {2, 0.5f, 1};
       }},
      {"leaf turns in 3D",
       [&] {
         l->localEulerAngles = {20, 10, 5};
       }},
      {"leaf is placed in world space",
       [&] {
         l->SetPosition({3, 3, 0});
       }},
      {"mid is turned in world space", [&] { m->SetRotationZ(-45); }},
      {"mid changes parent, keeping its place", [&] { m->SetParent(other->transform()); }},
      {"mid leaves its parent", [&] { m->SetParent(nullptr, false); }},
      {"mid comes back under top", [&] { m->SetParent(t, false); }},
      {"a rotation of -0 instead of 0", [&] { t->localEulerAngles.z = -0.0f; }},
  };
  for (const Change& c : changes) {
    (void)l->localToWorld();  // keeps the matrices from before the change
    c.apply();
    for (const Transform* x : {t, m, l}) {
      EXPECT_TRUE(SameBits(x->localToWorld(), Fresh(x))) << c.what << ": " << x->gameObject()->name;
      EXPECT_TRUE(SameBits(x->worldToLocal(), Fresh(x).Inverse()))
          << c.what << ": " << x->gameObject()->name;
    }
    Vector3 p = Fresh(l).Apply({0.5f, 0.25f, 0});
    EXPECT_EQ(l->TransformPoint({0.5f, 0.25f, 0}), p) << c.what;
  }
}

// A copy of a placed object starts without the original's kept matrices: under another parent
// it stands where its new parent puts it.
TEST(Transform, CopyUnderAnotherParentIsPlacedByThatParent) {
  TestGame game;
  GameObject* a = GameObject::Create("a");
  a->transform()->localPosition = {10, 0, 0};
  GameObject* kid = GameObject::Create("kid", a->transform());
  kid->transform()->localPosition = {1, 0, 0};
  ASSERT_EQ(kid->transform()->position(), Vector3(11, 0, 0));
  GameObject* b = GameObject::Create("b");
  b->transform()->localPosition = {-5, 2, 0};
  GameObject* copy = Instantiate(kid, b->transform());
  EXPECT_EQ(copy->transform()->position(), Vector3(-4, 2, 0));
  EXPECT_TRUE(SameBits(copy->transform()->localToWorld(), Fresh(copy->transform())));
  EXPECT_EQ(kid->transform()->position(), Vector3(11, 0, 0));
}

// Inside a check-once scope each world matrix is checked once; a check made in one scope is not
// trusted in the next, so fields written between two scopes are seen, down to the grandchild.
TEST(Transform, CheckOnceScopeForgetsItsChecksWhenClosed) {
  TestGame game;
  GameObject* top = GameObject::Create("top");
  GameObject* kid = GameObject::Create("kid", top->transform());
  GameObject* grandkid = GameObject::Create("grandkid", kid->transform());
  Transform* t = top->transform();
  Transform* k = kid->transform();
  Transform* g = grandkid->transform();
  k->localPosition = {1, 0, 0};
  g->localEulerAngles = {0, 0, 90};

  struct Change {
    std::string what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"top moves", [&] { t->localPosition.y = 5; }},
      {"top turns", [&] { t->localEulerAngles.z = 45; }},
      {"top scales", [&] { t->localScale.x = 3; }},
      {"kid moves to another parent", [&] { k->SetParent(nullptr); }},
      {"kid comes back without keeping its place", [&] { k->SetParent(t, false); }},
  };
  for (const Change& c : changes) {
    uint64_t before = 0;
    {
      Transform::CheckOnceScope outer;
      before = g->worldStamp();
      Transform::CheckOnceScope inner;
      EXPECT_EQ(g->worldStamp(), before) << c.what;
    }
    c.apply();
    Transform::CheckOnceScope next;
    EXPECT_NE(g->worldStamp(), before) << c.what;
    for (const Transform* x : {t, k, g})
      EXPECT_TRUE(SameBits(x->localToWorld(), Fresh(x))) << c.what << ": " << x->gameObject()->name;
  }
}

// Inside one scope, a transform moved through its own methods is checked again, and so is
// everything under it, however deep; its parents and other branches keep their checks.
TEST(Transform, CheckOnceScopeSeesMovesMadeThroughMethods) {
  TestGame game;
  GameObject* top = GameObject::Create("top");
  GameObject* kid = GameObject::Create("kid", top->transform());
  GameObject* grandkid = GameObject::Create("grandkid", kid->transform());
  GameObject* aside = GameObject::Create("aside", top->transform());
  GameObject* other = GameObject::Create("other");
  Transform* t = top->transform();
  Transform* k = kid->transform();
  Transform* g = grandkid->transform();
  Transform* a = aside->transform();
  k->localPosition = {1, 0, 0};
  g->localPosition = {0, 2, 0};
  a->localPosition = {-1, 0, 0};
  other->transform()->localPosition = {0, -4, 0};

  struct Change {
    std::string what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"top is placed",
       [&] {
         t->SetPosition({3, 1, 0});
       }},
      {"top is turned", [&] { t->SetRotationZ(30); }},
      {"kid turns locally", [&] { k->SetLocalRotationZ(-20); }},
      {"kid rotates", [&] { k->Rotate(45); }},
      {"kid is moved along",
       [&] {
         k->Translate({0.5f, 0.5f, 0});
       }},
      {"kid goes under another parent", [&] { k->SetParent(other->transform()); }},
      {"kid comes back without keeping its place", [&] { k->SetParent(t, false); }},
  };
  Transform::CheckOnceScope scope;
  for (const Change& c : changes) {
    for (const Transform* x : {t, k, g, a}) (void)x->localToWorld();
    c.apply();
    for (const Transform* x : {t, k, g, a})
      EXPECT_TRUE(SameBits(x->localToWorld(), Fresh(x))) << c.what << ": " << x->gameObject()->name;
  }
}
