#include <gtest/gtest.h>

#include "platform/core/event.h"
#include "support/test_game.h"

namespace {
Event<int> OnThing;
std::vector<std::string> calls;

class Listener : public Component {
 public:
  std::string id;
  void Handle(int v) { calls.push_back(id + ":" + std::to_string(v)); }
};
}  // namespace

TEST(Events, OrderRemovalReentrancyAndDeadOwners) {
  TestGame game;
  calls.clear();
  OnThing(1);  // no listeners: nothing happens
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  auto* b = GameObject::Create("b")->AddComponent<Listener>();
  auto* c = GameObject::Create("c")->AddComponent<Listener>();
  a->id = "a", b->id = "b", c->id = "c";
  OnThing.Add(a, &Listener::Handle);
  OnThing.Add(b, &Listener::Handle);
  OnThing.Add(c, &Listener::Handle);
  OnThing(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "c:1"}));

  // During a raise: a's new handler removes b and adds another; b is skipped, the new one
  // waits for the next raise.
  calls.clear();
  OnThing.Clear();
  int extra = 0;
  OnThing.Add(a, [&](int v) {
    calls.push_back("a*:" + std::to_string(v));
    OnThing.Remove(b);
    OnThing.Add(&extra, [&](int) { ++extra; });
  });
  OnThing.Add(b, &Listener::Handle);
  OnThing.Add(c, &Listener::Handle);
  OnThing(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a*:2", "c:2"}));
  EXPECT_EQ(extra, 0);
  OnThing(3);
  EXPECT_EQ(extra, 1);

  // A destroyed owner is never called, even without Remove.
  calls.clear();
  DestroyImmediate(a->gameObject());
  OnThing(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"c:4"}));
  OnThing.Clear();
  EXPECT_EQ(OnThing.count(), 0);
}
