#pragma once
// The frame loop and the owner of every live object.
//
// One frame, in this order:
//   1. systems' BeginFrame (input);
//   2. fixed steps of Time::fixedDeltaTime game seconds: FixedUpdate of every active component,
//      then systems' FixedStep (physics, then contact callbacks);
//   3. Start of components that have not started, then Update;
//   4. routines whose wait is over resume; tweens advance;
//   5. LateUpdate;
//   6. systems' AfterLateUpdate (visibility), then Render;
//   7. end of frame: due delayed destroys, destroyed objects go, an allowed scene activates.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"

/// A subsystem of the platform layer (input, physics, rendering) plugged into the frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterLateUpdate() {}
  virtual void Render() {}
  /// The scene's objects are gone; a new scene is about to be built.
  virtual void SceneUnloaded() {}
};

class Engine {
 public:
  static Engine& Get();

  /// Advances the game by one frame of realSeconds of real time.
  void Step(double realSeconds);
  /// Removes every object, kept ones too, after OnApplicationQuit; resets the clocks.
  void Shutdown();
  /// Clears everything and resets the clocks, for a fresh start (tests, benchmarks).
  void Reset();

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Object lifetime.
  void DestroyImmediate(GameObject* go);
  void DestroyImmediate(Component* c);
  void DestroyAtEndOfFrame(GameObject* go);
  void DestroyAtEndOfFrame(Component* c);
  void DestroyAfter(GameObject* go, float gameSeconds);
  void DontDestroyOnLoad(GameObject* go);
  /// Destroys every object not kept across loads (the scene's objects).
  void UnloadSceneObjects();

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// Objects by tag (all but UNTAGGED), in the order they were given it, live or not.
  const std::vector<GameObject*>& TaggedObjects(const Tag& tag);
  size_t liveComponentCount() const;

  // Routines.
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopRoutinesOf(const Component* owner);
  bool IsRoutineRunning(RoutineHandle h) const;
  size_t runningRoutineCount() const;

  /// While at least one scope is open, Awake and OnEnable of new components wait until the
  /// outermost scope closes, so that builders can finish a whole tree and set fields first.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();
  bool constructing() const { return constructionDepth_ > 0; }

  /// Called by the scene manager at the end of a frame.
  using EndOfFrameHook = std::function<void()>;
  void SetEndOfFrameHook(EndOfFrameHook hook) { endOfFrameHook_ = std::move(hook); }

  /// Game-time tweens and real-time tweens, advanced in step 4 (set by the tween module).
  using TweenHook = std::function<void()>;
  void SetTweenHook(TweenHook hook) { tweenHook_ = std::move(hook); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  Engine() = default;

  struct RoutineEntry {
    uint64_t id;
    const Component* owner;
    std::weak_ptr<char> ownerLife;
    Routine::Handle handle;
    bool dead = false;
  };
  struct DelayedDestroy {
    Ref<GameObject> target;
    double at;
  };

  /// Components in the order they were registered, with holes where some have gone.
  enum ListKind { ALL, UNSTARTED, FIXED, UPDATES, LATE, LIST_KINDS };
  struct ComponentList {
    std::vector<Component*> items;
    size_t holes = 0;
  };
  void Retag(GameObject* go, const Tag& from, const Tag& to);
  void Register(Component* c);
  void Unregister(Component* c);
  void Enlist(ListKind kind, Component* c);
  void Delist(ListKind kind, Component* c);
  void CompactLists();
  /// Calls f on each component of the list that runs its frame callbacks, as the list was when
  /// the pass began.
  template <class F>
  void EachRunning(ListKind kind, F f);
  void ComponentAdded(Component* c);
  void ObjectActivated(GameObject* go);
  void ObjectDeactivated(GameObject* go);
  void CallAwakeAndEnable(Component* c);
  void TearDown(GameObject* go);
  void TearDownComponent(Component* c);
  void ResumeRoutines();
  void CompactRoutines();
  void EndOfFrame();
  void ClearAll();
  std::vector<std::unique_ptr<GameObject>>* OwnerList(GameObject* go);
  void Bury(GameObject* go);

  std::vector<std::unique_ptr<GameObject>> roots_;
  ComponentList lists_[LIST_KINDS];
  std::vector<std::vector<GameObject*>> tagged_;
  std::vector<EngineSystem*> systems_;
  std::vector<RoutineEntry> routines_;
  uint64_t nextRoutineId_ = 1;
  bool resumingRoutines_ = false;
  std::vector<DelayedDestroy> delayed_;
  std::vector<Ref<GameObject>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Ref<Component>> constructionQueue_;
  int constructionDepth_ = 0;
  bool quitRequested_ = false;
  double fixedTimeExact_ = 0;
  EndOfFrameHook endOfFrameHook_;
  TweenHook tweenHook_;
};

/// Opens a construction scope for its lifetime (see Engine::BeginConstruction).
class ConstructionScope {
 public:
  ConstructionScope() { Engine::Get().BeginConstruction(); }
  ~ConstructionScope() { Engine::Get().EndConstruction(); }
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;
};

/// Removed at the end of this frame.
inline void Destroy(GameObject* go) {
  if (go) Engine::Get().DestroyAtEndOfFrame(go);
}
inline void Destroy(Component* c) {
  if (c) Engine::Get().DestroyAtEndOfFrame(c);
}
/// Removed at the end of the first frame whose game time is at least now + seconds.
inline void Destroy(GameObject* go, float gameSeconds) {
  if (go) Engine::Get().DestroyAfter(go, gameSeconds);
}
/// Removed now: OnDisable and OnDestroy run and handles read as empty at once.
inline void DestroyImmediate(GameObject* go) {
  if (go) Engine::Get().DestroyImmediate(go);
}
inline void DestroyImmediate(Component* c) {
  if (c) Engine::Get().DestroyImmediate(c);
}
inline void DontDestroyOnLoad(GameObject* go) {
  if (go) Engine::Get().DontDestroyOnLoad(go);
}
