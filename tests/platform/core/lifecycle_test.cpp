/*
 * Drives small object trees through frames and checks when component callbacks run, what
 * destruction does to references, and how transforms, scenes and copies behave. The fixture tests
 * share a file-level journal pointer: SetUp aims it at the fixture's log, Probe appends its id and
 * the callback's name, and a test compares the resulting list. Outside those tests the pointer is
 * null and Probe writes nothing. The last test uses plain counters and a TestGame of its own
 * instead.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/templates.h"
#include "support/test_game.h"

namespace {
std::vector<std::string>* journal = nullptr;

class Probe : public Component {
 public:
  // Stays "?" until the test assigns it, so an entry also tells when its callback ran: "?.Awake"
  // means Awake ran inside AddComponent, before the caller could set the id.
  std::string id = "?";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Counted, not journalled, so the expected lists hold however many fixed steps fall into a
  // frame.
  void FixedUpdate() override { ++fixedCount; }
  void Update() override {
    // Only the first Update and LateUpdate are noted, which keeps the lists the same length
    // however many frames a test runs.
    if (!updated) Note("Update");
    updated = true;
  }
  void LateUpdate() override {
    if (!lateUpdated) Note("LateUpdate");
    lateUpdated = true;
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  int fixedCount = 0;

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(id + "." + what);
  }
  bool updated = false, lateUpdated = false;
};

class Spawner : public Component {
 public:
  Ref<GameObject> spawned;
  void Update() override {
    // The Ref goes empty if the child is destroyed, so done is what limits this to a single child.
    if (spawned || done) return;
    done = true;
    GameObject* go = GameObject::Create("child");
    auto* p = go->AddComponent<Probe>();
    p->id = "late";  // set after Awake: Awake ran as "?"
    spawned = go;
  }
  bool done = false;
};

// The order of the members matters: game is declared after log and so is destroyed first, while
// the vector still exists. By then TearDown has already cleared the pointer, so callbacks run
// during the game's teardown are not noted.
struct Lifecycle : ::testing::Test {
  std::vector<std::string> log;
  TestGame game;
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }
};
}  // namespace

TEST_F(Lifecycle, OrderOfOneFrameAndDestroy) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Probe>()->id = "a";  // outside construction: Awake/OnEnable ran already
  game.RunFrames(1);
  // Destroy marks the object at once, but the log is compared only after one more frame, by when
  // OnDisable and OnDestroy have been noted.
  Destroy(go);
  EXPECT_TRUE(go->isDestroyed());
  game.RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"?.Awake", "?.OnEnable", "a.Start", "a.Update",
                                           "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, ConstructionScopeDefersAwakeUntilTreeIsBuilt) {
  Templates::Register("test/pair", [] {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Probe>()->id = "root";
    GameObject* kid = GameObject::Create("kid", root->transform());
    kid->AddComponent<Probe>()->id = "kid";
    return root;
  });
  // The builder sets each id after AddComponent, yet the log shows "root.Awake" and not "?.Awake":
  // callbacks are held back until the builder has returned. They then run parent first, with each
  // object's OnEnable directly after its Awake.
  GameObject* go = Instantiate(Templates::Find("test/pair"), {3, 4, 0}, 90);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(log,
            (std::vector<std::string>{"root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
  EXPECT_FLOAT_EQ(go->transform()->position().x, 3);
  EXPECT_FLOAT_EQ(go->transform()->rotationZ(), 90);
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  auto* s = GameObject::Create("spawner")->AddComponent<Spawner>();
  game.RunFrames(1);
  ASSERT_TRUE(s->spawned);
  // The child was made in the middle of this frame's Update. Awake and OnEnable ran inside
  // AddComponent, but Start, Update and LateUpdate wait for the next frame, so entry 2 is the
  // first to carry the id "late".
  EXPECT_EQ(log, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
  game.RunFrames(1);
  EXPECT_EQ(log.back(), "late.LateUpdate");
  EXPECT_EQ(log[2], "late.Start");
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationAndDeactivationDisables) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* kid = GameObject::Create("kid", parent->transform());
  // The kid's own flag is still on; only the inactive parent keeps it inactive in the hierarchy,
  // and that is enough to hold back even Awake.
  EXPECT_TRUE(kid->activeSelf());
  EXPECT_FALSE(kid->activeInHierarchy());
  kid->AddComponent<Probe>();
  game.RunFrames(2);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  // Activation runs both callbacks without a frame. Start is absent because no frame has followed
  // yet.
  EXPECT_EQ(log, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(log.back(), "?.OnDisable");
  EXPECT_EQ(GameObject::Find("kid"), nullptr);  // Find sees active objects only
}

TEST_F(Lifecycle, RefsEmptyAfterDestroyAndDelayedDestroyOnGameTime) {
  GameObject* go = GameObject::Create("doomed");
  Ref<GameObject> ref = go;
  Ref<Probe> probe = go->AddComponent<Probe>();
  // The delay counts game time: 0.5 s pass, the 2 s at scale zero add nothing, and 0.6 s more make
  // 1.1 s, which is past the 1 s asked for.
  Destroy(go, 1.0f);
  game.RunSeconds(0.5);
  EXPECT_TRUE(ref);
  Time::timeScale = 0;  // paused: the delay stands still
  game.RunSeconds(2.0);
  EXPECT_TRUE(ref);
  Time::timeScale = 1;
  game.RunSeconds(0.6);
  EXPECT_FALSE(ref);
  // The reference to the component empties together with the one to its object.
  EXPECT_FALSE(probe);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(Lifecycle, DestroyImmediateEmptiesRefsAtOnce) {
  GameObject* go = GameObject::Create("x");
  GameObject* kid = GameObject::Create("y", go->transform());
  // Destroying the parent must empty this one too, with no frame run in between.
  Ref<GameObject> kidRef = kid;
  DestroyImmediate(go);
  EXPECT_FALSE(kidRef);
  EXPECT_EQ(GameObject::Find("x"), nullptr);
}

TEST_F(Lifecycle, SiblingOrderTagsAndFind) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  GameObject* c = GameObject::Create("c", root->transform());
  c->SetTag("Player");
  // Moving c to the front shifts the others up by one: a goes from 0 to 1 and b from 1 to 2.
  c->transform()->SetSiblingIndex(0);
  EXPECT_EQ(root->transform()->GetChild(0), c->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 2);
  EXPECT_EQ(GameObject::FindWithTag("Player"), c);
  EXPECT_EQ(GameObject::Find("b"), b);
  EXPECT_EQ(root->transform()->Find("a"), a->transform());
}

TEST_F(Lifecycle, SetParentKeepsOrResetsWorldPlacement) {
  GameObject* p = GameObject::Create("p");
  p->transform()->SetLocalPosition({10, 0, 0});
  p->transform()->SetLocalEulerAngles({0, 0, 90});
  p->transform()->SetLocalScale({2, 2, 1});
  GameObject* k = GameObject::Create("k");
  k->transform()->SetLocalPosition({10, 2, 0});
  k->transform()->SetParent(p->transform(), true);
  EXPECT_NEAR(k->transform()->position().x, 10, 1e-5);
  EXPECT_NEAR(k->transform()->position().y, 2, 1e-5);
  EXPECT_NEAR(k->transform()->localPosition().x, 1, 1e-5);  // 2 up = 1 local x after 90° and x2
  // Keeping the world placement also keeps the world size: 1 under a parent scaled by 2 needs a
  // local scale of 0.5.
  EXPECT_NEAR(k->transform()->localScale().x, 0.5f, 1e-6);
  // With false the local values stay and the world placement changes: local x is 1, so without a
  // parent world x becomes 1 and not 10.
  k->transform()->SetParent(nullptr, false);
  EXPECT_NEAR(k->transform()->position().x, 1, 1e-5);
}

TEST_F(Lifecycle, DontDestroyOnLoadSurvivesSceneChange) {
  SceneManager::RegisterScene("TestA", [](const std::string&) { GameObject::Create("sceneObj"); });
  SceneManager::RegisterScene("TestB", [](const std::string&) {});
  game.Load("TestA");
  GameObject* kept = GameObject::Create("kept");
  DontDestroyOnLoad(kept);
  // Held in a Ref so that its end can be seen after the next load; a raw pointer would tell
  // nothing.
  Ref<GameObject> sceneObj = GameObject::Find("sceneObj");
  ASSERT_TRUE(sceneObj);
  game.Load("TestB");
  EXPECT_FALSE(sceneObj);
  EXPECT_EQ(GameObject::Find("kept"), kept);
}

TEST_F(Lifecycle, CopyOfLiveObjectClonesCloneableComponents) {
  // Deriving from Cloneable is what lets Instantiate carry this component and its value over;
  // Probe derives from Component directly.
  struct Mark : Cloneable<Mark> {
    int value = 0;
  };
  GameObject* src = GameObject::Create("ground");
  src->AddComponent<Mark>()->value = 42;
  src->AddComponent<Probe>();  // not cloneable: left out
  GameObject::Create("edge", src->transform())->transform()->SetLocalPosition({1, 2, 0});
  // The given position places the copy's root, while children keep their local offsets: the root
  // stands at y 0 without a turn, so the edge at local y 2 has world y 2.
  GameObject* copy = Instantiate(src, {0, 0, 5}, 0);
  ASSERT_NE(copy, src);
  EXPECT_EQ(copy->GetComponent<Mark>()->value, 42);
  EXPECT_EQ(copy->GetComponent<Probe>(), nullptr);
  EXPECT_FLOAT_EQ(copy->transform()->Find("edge")->position().y, 2);
  EXPECT_FLOAT_EQ(copy->transform()->position().z, 5);
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  game.RunSeconds(1.0);
  // One second of game time holds 50 fixed steps; the margin of one allows for where the frame
  // boundaries fall.
  EXPECT_NEAR(p->fixedCount, 50, 1);
  Time::timeScale = 0;
  game.RunSeconds(1.0);
  EXPECT_NEAR(p->fixedCount, 50, 1);
}

namespace {
// Frame callbacks counted by kind, declared at different levels of a class tree.
struct Calls {
  int fixed = 0, update = 0, late = 0;
};
class CountsUpdate : public Cloneable<CountsUpdate> {
 public:
  Calls calls;
  void Update() override { ++calls.update; }
};
// Declares nothing itself: its base's Update must still run.
class InheritsUpdate : public Cloneable<InheritsUpdate, CountsUpdate> {};
// The second template argument is the base class, so this one gets the counters and Update from
// CountsUpdate and adds two callbacks of its own.
class CountsLateToo : public Cloneable<CountsLateToo, CountsUpdate> {
 public:
  void LateUpdate() override { ++calls.late; }
  void FixedUpdate() override { ++calls.fixed; }
};
}  // namespace

// The frame calls only the callbacks a class has, and finds those a class inherits from a
// class between it and Component; copies made by Instantiate run the same ones.
TEST(FrameCallbacks, RunWhereverTheClassTreeDeclaresThem) {
  TestGame game;
  GameObject* go = GameObject::Create("counter");
  auto* own = go->AddComponent<CountsUpdate>();
  auto* inherited = go->AddComponent<InheritsUpdate>();
  auto* late = go->AddComponent<CountsLateToo>();
  // Copied before any frame runs, while the counters are still zero, so original and copy are both
  // expected to reach exactly 3.
  GameObject* copy = Instantiate(go);
  game.RunFrames(3);
  for (GameObject* g : {go, copy}) {
    // All three components are CountsUpdate by inheritance, so whichever one this lookup finds on
    // the copy must have counted 3 updates.
    const Calls& a = g == go ? own->calls : g->GetComponent<CountsUpdate>()->calls;
    EXPECT_EQ(a.update, 3) << g->name;
    const Calls& b = g == go ? inherited->calls : g->GetComponent<InheritsUpdate>()->calls;
    EXPECT_EQ(b.update, 3) << g->name;
    const Calls& c = g == go ? late->calls : g->GetComponent<CountsLateToo>()->calls;
    EXPECT_EQ(c.update, 3) << g->name;
    EXPECT_EQ(c.late, 3) << g->name;
    // Fixed steps follow game time and not frames, so the test asks only that some ran.
    EXPECT_GT(c.fixed, 0) << g->name;
  }
}
