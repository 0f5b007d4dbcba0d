#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "support/test_game.h"

namespace {
// A small family of components: a base with two kinds, an unrelated one, and one that also
// listens through a second base that is not a component.
class Part : public Component {};
class Wing : public Part {};
class Flap : public Wing {};
class Motor : public Part {};
class Lamp : public Component {};
class Listener {
 public:
  virtual ~Listener() = default;
};
class Radio : public Lamp, public Listener {};

template <class T>
std::vector<std::string> Names(const std::vector<T*>& found) {
  std::vector<std::string> out;
  for (T* c : found) {
    const auto* component = dynamic_cast<const Component*>(c);
    out.push_back(component->gameObject()->name + ":" + typeid(*c).name());
  }
  return out;
}
template <class T>
std::vector<std::string> ByDynamicCast(GameObject* go) {
  std::vector<T*> out;
  for (auto& c : go->components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return Names(out);
}
}  // namespace

// Look-ups by type find what dynamic_cast finds, base classes and second bases included,
// whichever type is asked for first.
TEST(ComponentLookup, FindsWhatDynamicCastFinds) {
  TestGame game;
  GameObject* go = GameObject::Create("plane");
  go->AddComponent<Flap>();
  go->AddComponent<Lamp>();
  go->AddComponent<Motor>();
  go->AddComponent<Radio>();
  go->AddComponent<Wing>();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first look" : "second look");
    EXPECT_EQ(Names(go->GetComponents<Part>()), ByDynamicCast<Part>(go));
    EXPECT_EQ(Names(go->GetComponents<Wing>()), ByDynamicCast<Wing>(go));
    EXPECT_EQ(Names(go->GetComponents<Flap>()), ByDynamicCast<Flap>(go));
    EXPECT_EQ(Names(go->GetComponents<Motor>()), ByDynamicCast<Motor>(go));
    EXPECT_EQ(Names(go->GetComponents<Lamp>()), ByDynamicCast<Lamp>(go));
    EXPECT_EQ(Names(go->GetComponents<Listener>()), ByDynamicCast<Listener>(go));
    EXPECT_EQ(go->GetComponent<Wing>(), go->GetComponent<Flap>());
    EXPECT_EQ(go->GetComponent<Listener>(), dynamic_cast<Listener*>(go->GetComponent<Radio>()));
  }
  EXPECT_EQ(go->GetComponents<Part>().size(), 3u);
}

// Children, parents and destroyed components are searched the same way.
TEST(ComponentLookup, ChildrenParentsAndDestroyed) {
  TestGame game;
  GameObject* root = GameObject::Create("root");
  GameObject* kid = GameObject::Create("kid", root->transform());
  GameObject* off = GameObject::Create("off", root->transform());
  kid->AddComponent<Motor>();
  Wing* hidden = off->AddComponent<Wing>();
  off->SetActive(false);
  root->AddComponent<Lamp>();

  EXPECT_EQ(root->GetComponentInChildren<Part>(), kid->GetComponent<Motor>());
  EXPECT_EQ(root->GetComponentsInChildren<Part>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Part>(true).size(), 2u);
  EXPECT_EQ(off->GetComponentInParent<Lamp>(), root->GetComponent<Lamp>());
  EXPECT_EQ(kid->GetComponent<Wing>(), nullptr);

  DestroyImmediate(hidden);
  EXPECT_EQ(off->GetComponent<Part>(), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Part>(true).size(), 1u);
}

// Tags carry their names; objects compare and are found by them however the name is given.
TEST(ComponentLookup, TagsCompareAndFindByName) {
  TestGame game;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  GameObject* c = GameObject::Create("c");
  EXPECT_EQ(a->tag(), GameObject::UNTAGGED);
  EXPECT_TRUE(a->CompareTag(Tag(GameObject::UNTAGGED)));
  b->SetTag("Crate");
  c->SetTag(std::string("Crate"));
  a->SetTag("Crates");
  EXPECT_TRUE(b->tag() == c->tag());
  EXPECT_FALSE(a->tag() == b->tag());
  EXPECT_TRUE(b->CompareTag("Crate"));
  EXPECT_TRUE(b->CompareTag(std::string("Crate")));
  EXPECT_TRUE(b->CompareTag(Tag("Crate")));
  EXPECT_FALSE(b->CompareTag("crate"));
  EXPECT_EQ(b->tag().str(), "Crate");
  std::string copied = c->tag();
  EXPECT_EQ(copied, "Crate");

  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Crate"), (std::vector<GameObject*>{b, c}));
  EXPECT_EQ(GameObject::FindWithTag("Crates"), a);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Nobody Has This Tag").empty());
  EXPECT_EQ(GameObject::FindWithTag("Nobody Has This Tag"), nullptr);
  b->SetTag(GameObject::UNTAGGED);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Crate"), (std::vector<GameObject*>{c}));
}

// Searches by tag meet objects in the order of a walk of the scene (parents before children,
// siblings in order) whatever order they were tagged in, and leave out what is inactive, gone or
// tagged otherwise since.
TEST(ComponentLookup, TagSearchesWalkTheSceneInOrder) {
  TestGame game;
  GameObject* second = GameObject::Create("second");
  GameObject* first = GameObject::Create("first");
  first->transform()->SetAsFirstSibling();
  GameObject* kid = GameObject::Create("kid", first->transform());
  GameObject* deep = GameObject::Create("deep", kid->transform());
  GameObject* off = GameObject::Create("off", second->transform());
  GameObject* gone = GameObject::Create("gone");
  GameObject* moved = GameObject::Create("moved");
  for (GameObject* g : {off, deep, second, gone, kid, first, moved}) g->SetTag("Marker");
  off->SetActive(false);
  DestroyImmediate(gone);
  moved->transform()->SetParent(kid->transform());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Marker"),
            (std::vector<GameObject*>{first, kid, deep, moved, second}));
  EXPECT_EQ(GameObject::FindWithTag("Marker"), first);
  first->SetTag("Other");
  kid->SetActive(false);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Marker"), (std::vector<GameObject*>{second}));
  EXPECT_EQ(GameObject::FindWithTag("Other"), first);
}
