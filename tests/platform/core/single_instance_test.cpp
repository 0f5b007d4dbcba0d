/*
 * Checks that a component claiming a static Instance in Awake stays the only one, across scene
 * loads and when a second is added by hand.
 */
#include "platform/core/single_instance.h"

#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "support/test_game.h"

namespace {
class Holder : public Component {
 public:
  static inline Ref<Holder> Instance;
  static inline int awakeAfterClaim = 0;
  void Awake() override {
    // A later copy fails the claim and leaves before the counter, which therefore stays at 1 after
    // two loads.
    if (!ClaimSingleInstance(Instance, this)) return;
    ++awakeAfterClaim;
  }
};
}  // namespace

TEST(SingleInstance, SecondCopyGoesAtOnceAndFirstSurvivesLoads) {
  TestGame game;
  Holder::awakeAfterClaim = 0;
  SceneManager::RegisterScene("WithHolder", [](const std::string&) {
    GameObject::Create("Holder")->AddComponent<Holder>();
  });
  game.Load("WithHolder");
  Ref<Holder> first = Holder::Instance;
  ASSERT_TRUE(first);

  // The next scene brings its own copy: it must vanish in the same frame it was made.
  game.Load("WithHolder");
  EXPECT_EQ(Holder::Instance.get(), first.get());
  EXPECT_EQ(Holder::awakeAfterClaim, 1);
  EXPECT_EQ(game.Count<Holder>(), 1);

  Ref<GameObject> extra = GameObject::Create("Extra");
  Ref<Holder> copy = extra->AddComponent<Holder>();
  // No frame has run: the copy and its whole object are already gone.
  EXPECT_FALSE(copy);
  EXPECT_FALSE(extra);
  game.RunFrames(2);
  EXPECT_EQ(game.Count<Holder>(), 1);
  // The static reference outlives the test, so it is cleared here.
  Holder::Instance.reset();
}
