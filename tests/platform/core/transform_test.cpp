#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  Affine local = Affine::TRS(t->localPosition(), t->localEulerAngles(), t->localScale());
  return t->parent() ? Fresh(t->parent()) * local : local;
}

bool SameBits(const Affine& a, const Affine& b) {
  return std::memcmp(a.m, b.m, sizeof(a.m)) == 0 && std::memcmp(&a.t, &b.t, sizeof(a.t)) == 0;
}

// top, with kid and aside under it, and grandkid under kid.
struct Family {
  Transform* top = GameObject::Create("top")->transform();
  Transform* kid = GameObject::Create("kid", top)->transform();
  Transform* grandkid = GameObject::Create("grandkid", kid)->transform();
  Transform* aside = GameObject::Create("aside", top)->transform();
};
}  // namespace

// The kept world matrices of a chain grandparent > parent > child are read after every change,
// and each must be what building them afresh gives, to the bit.
TEST(Transform, KeptWorldMatrixFollowsEveryChangeUpTheChain) {
  TestGame game;
  GameObject* top = GameObject::Create("top");
  GameObject* mid = GameObject::Create("mid", top->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  GameObject* other = GameObject::Create("other");
  other->transform()->SetLocalPosition({-7, 3, 0});
  other->transform()->SetLocalEulerAngles({0, 0, 33});
  Transform* t = top->transform();
  Transform* m = mid->transform();
  Transform* l = leaf->transform();
  l->SetLocalPosition({1, 2, 0});

  struct Change {
    std::string what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"top moves along x alone",
       [&] {
         t->SetLocalPosition({4, 0, 0});
       }},
      {"top moves",
       [&] {
         t->SetLocalPosition({4, -1.5f, 0});
       }},
      {"mid turns", [&] { m->SetLocalRotationZ(30); }},
      {"mid turns again", [&] { m->Rotate(15); }},
      {"top scales",
       [&] {
         t->SetLocalScale({2, 0.5f, 1});
       }},
      {"leaf turns in 3D",
       [&] {
         l->SetLocalEulerAngles({20, 10, 5});
       }},
      {"leaf is placed in world space",
       [&] {
         l->SetPosition({3, 3, 0});
       }},
      {"mid is turned in world space", [&] { m->SetRotationZ(-45); }},
      {"mid changes parent, keeping its place", [&] { m->SetParent(other->transform()); }},
      {"mid leaves its parent", [&] { m->SetParent(nullptr, false); }},
      {"mid comes back under top", [&] { m->SetParent(t, false); }},
      {"a rotation of -0 instead of 0", [&] { t->SetLocalRotationZ(-0.0f); }},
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
  a->transform()->SetLocalPosition({10, 0, 0});
  GameObject* kid = GameObject::Create("kid", a->transform());
  kid->transform()->SetLocalPosition({1, 0, 0});
  ASSERT_EQ(kid->transform()->position(), Vector3(11, 0, 0));
  GameObject* b = GameObject::Create("b");
  b->transform()->SetLocalPosition({-5, 2, 0});
  GameObject* copy = Instantiate(kid, b->transform());
  EXPECT_EQ(copy->transform()->position(), Vector3(-4, 2, 0));
  EXPECT_TRUE(SameBits(copy->transform()->localToWorld(), Fresh(copy->transform())));
  EXPECT_EQ(kid->transform()->position(), Vector3(11, 0, 0));
}

// A change deep in a tree rebuilds what is under it and keeps the rest: stamps move for the
// moved transform and everything below it, and stay for its parents and the other branches.
TEST(Transform, AMoveRebuildsWhatIsUnderItAndNothingElse) {
  TestGame game;
  Family f;
  Transform *t = f.top, *k = f.kid, *g = f.grandkid, *a = f.aside;
  GameObject* other = GameObject::Create("other");
  k->SetLocalPosition({1, 0, 0});
  g->SetLocalPosition({0, 2, 0});
  a->SetLocalPosition({-1, 0, 0});
  other->transform()->SetLocalPosition({0, -4, 0});

  struct Change {
    std::string what;
    std::function<void()> apply;
    std::vector<const Transform*> moved;
  };
  const std::vector<Change> changes = {
      {"top is placed",
       [&] {
         t->SetPosition({3, 1, 0});
       },
       {t, k, g, a}},
      {"top scales",
       [&] {
         t->SetLocalScale({3, 1, 1});
       },
       {t, k, g, a}},
      {"kid turns locally", [&] { k->SetLocalRotationZ(-20); }, {k, g}},
      {"kid rotates", [&] { k->Rotate(45); }, {k, g}},
      {"kid is moved along",
       [&] {
         k->Translate({0.5f, 0.5f, 0});
       },
       {k, g}},
      {"kid is given the place it has", [&] { k->SetLocalPosition(k->localPosition()); }, {}},
      {"grandkid turns in 3D",
       [&] {
         g->SetLocalEulerAngles({20, 10, 5});
       },
       {g}},
      {"kid goes under another parent", [&] { k->SetParent(other->transform()); }, {k, g}},
      {"kid comes back without keeping its place", [&] { k->SetParent(t, false); }, {k, g}},
  };
  for (const Change& c : changes) {
    std::vector<uint64_t> before;
    for (const Transform* x : {t, k, g, a}) before.push_back(x->worldStamp());
    c.apply();
    int i = 0;
    for (const Transform* x : {t, k, g, a}) {
      bool moved = std::find(c.moved.begin(), c.moved.end(), x) != c.moved.end();
      EXPECT_EQ(x->worldStamp() != before[static_cast<size_t>(i++)], moved)
          << c.what << ": " << x->gameObject()->name;
      EXPECT_TRUE(SameBits(x->localToWorld(), Fresh(x))) << c.what << ": " << x->gameObject()->name;
    }
  }
}

// Watched transforms are listed once for each time they move, themselves or through a parent,
// until they are taken; unwatched ones and destroyed ones never come back from the list.
TEST(Transform, WatchedTransformsAreListedOnceWhenTheyMove) {
  TestGame game;
  Family f;
  Transform *t = f.top, *k = f.kid, *g = f.grandkid, *a = f.aside;
  std::vector<Transform*> moved;
  Transform::TakeMoved(&moved);
  for (Transform* x : {k, g}) x->Watch();
  Transform::TakeMoved(&moved);
  EXPECT_EQ(moved, (std::vector<Transform*>{k, g})) << "new transforms are looked at once";
  Transform::TakeMoved(&moved);
  EXPECT_TRUE(moved.empty());

  t->SetLocalPosition({1, 0, 0});
  t->SetLocalPosition({2, 0, 0});
  k->Rotate(10);
  a->SetLocalPosition({0, 1, 0});
  Transform::TakeMoved(&moved);
  EXPECT_EQ(moved, (std::vector<Transform*>{k, g})) << "each once, however often it moved";
  EXPECT_TRUE(SameBits(g->localToWorld(), Fresh(g)));

  (void)g->position();  // read between a move and the take: still listed
  g->SetLocalPosition({0, 1, 0});
  (void)g->position();
  Transform::TakeMoved(&moved);
  EXPECT_EQ(moved, (std::vector<Transform*>{g}));

  k->Unwatch();
  t->SetLocalScale({2, 2, 1});
  DestroyImmediate(g->gameObject());
  Transform::TakeMoved(&moved);
  EXPECT_TRUE(moved.empty()) << "the kid is no longer watched and the grandkid is gone";
}
