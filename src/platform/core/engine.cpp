/*
 * Runs the frame and the lives of game objects, components and routines. Components sit in one
 * list per kind of callback, and Step walks those lists in a fixed order: fixed steps, Start,
 * Update, routines, tweens, LateUpdate, systems, then destruction. Game code can add, disable or
 * destroy things from inside any callback, so removal leaves holes or marks, and memory is
 * released only at points where no list is being walked. Construction scopes delay Awake by
 * queueing components until the outermost scope ends.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {
// Keeps rounding in the summed clocks from pushing a due fixed step into the next frame.
constexpr double FIXED_EPSILON = 1e-7;
}

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

void Engine::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end())
    systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// --- Registry and lifecycle ---

void Engine::Enlist(ListKind kind, Component* c) {
  ComponentList& list = lists_[kind];
  c->listIndex_[kind] = static_cast<int>(list.items.size());
  list.items.push_back(c);
}

// Leaves a null hole instead of erasing, so a pass in progress and the other components' stored
// places stay right. A component that is not in the list is left as it is.
void Engine::Delist(ListKind kind, Component* c) {
  ComponentList& list = lists_[kind];
  int i = c->listIndex_[kind];
  if (i >= 0 && i < static_cast<int>(list.items.size()) && list.items[i] == c) {
    list.items[i] = nullptr;
    ++list.holes;
  }
  c->listIndex_[kind] = -1;
}

const std::vector<GameObject*>& Engine::TaggedObjects(const Tag& tag) {
  static const std::vector<GameObject*> none;
  size_t n = tag.number();
  return n < tagged_.size() ? tagged_[n] : none;
}

// Number 0 is kept in no list, so moving to it only removes the object.
void Engine::Retag(GameObject* go, const Tag& from, const Tag& to) {
  if (size_t n = from.number(); n != 0 && n < tagged_.size()) std::erase(tagged_[n], go);
  if (size_t n = to.number(); n != 0) {
    if (n >= tagged_.size()) tagged_.resize(n + 1);
    tagged_[n].push_back(go);
  }
}

void Engine::Register(Component* c) {
  Enlist(ALL, c);
  if (!c->started_) Enlist(UNSTARTED, c);
  unsigned callbacks = c->FrameCallbacks();
  if (callbacks & Component::FIXED_UPDATE) Enlist(FIXED, c);
  if (callbacks & Component::UPDATE) Enlist(UPDATES, c);
  if (callbacks & Component::LATE_UPDATE) Enlist(LATE, c);
}

void Engine::Unregister(Component* c) {
  for (int k = 0; k < LIST_KINDS; ++k) Delist(static_cast<ListKind>(k), c);
}

void Engine::CompactLists() {
  for (int k = 0; k < LIST_KINDS; ++k) {
    ComponentList& list = lists_[k];
    // Compacts only with more than 64 holes that also exceed a quarter of the list: 100 holes
    // among 300 entries qualify, among 500 they do not. Places move here, so it must not run
    // during a pass.
    if (list.holes <= 64 || list.holes * 4 <= list.items.size()) continue;
    size_t w = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
      if (!list.items[i]) continue;
      list.items[i]->listIndex_[k] = static_cast<int>(w);
      list.items[w++] = list.items[i];
    }
    list.items.resize(w);
    list.holes = 0;
  }
}

size_t Engine::liveComponentCount() const {
  return lists_[ALL].items.size() - lists_[ALL].holes;
}

void Engine::CallAwakeAndEnable(Component* c) {
  if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  // Each flag is set before its callback, so a call that comes back here from inside Awake or
  // OnEnable does not run it twice.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have switched things off.
  if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy()) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void Engine::ComponentAdded(Component* c) {
  Register(c);
  if (!c->gameObject_->activeInHierarchy()) return;  // Awake waits for activation
  if (constructing()) {
    constructionQueue_.push_back(c);
    return;
  }
  CallAwakeAndEnable(c);
}

void Engine::EndConstruction() {
  // Inner scopes only lower the depth; the outermost one drains the queue.
  if (--constructionDepth_ > 0) return;
  constructionDepth_ = 0;
  // Awake may build more objects; they join the end of the queue.
  for (size_t i = 0; i < constructionQueue_.size(); ++i) {
    if (Component* c = constructionQueue_[i].get()) CallAwakeAndEnable(c);
  }
  constructionQueue_.clear();
}

namespace {
// Lists an object's components before those of its children, so parents awake first. References
// are collected up front because the callbacks may change the tree or destroy components still to
// come.
void CollectComponents(GameObject* go, std::vector<Ref<Component>>& out) {
  for (auto& c : go->components()) out.push_back(c.get());
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) CollectComponents(t->GetChild(i)->gameObject(), out);
}
}  // namespace

void Engine::ObjectActivated(GameObject* go) {
  std::vector<Ref<Component>> list;
  CollectComponents(go, list);
  if (constructing()) {
    constructionQueue_.insert(constructionQueue_.end(), list.begin(), list.end());
    return;
  }
  for (auto& r : list)
    if (Component* c = r.get()) CallAwakeAndEnable(c);
}

void Engine::ObjectDeactivated(GameObject* go) {
  std::vector<Ref<Component>> list;
  CollectComponents(go, list);
  for (auto& r : list) {
    Component* c = r.get();
    // The hierarchy flags must already be updated when this is called. A component whose object is
    // active, perhaps switched back on by an earlier OnDisable, is left running.
    if (!c || c->gameObject_->activeInHierarchy()) continue;
    StopRoutinesOf(c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
}

// --- Destruction ---

std::vector<std::unique_ptr<GameObject>>* Engine::OwnerList(GameObject* go) {
  return go->parent_ ? &go->parent_->children_ : &roots_;
}

void Engine::TearDownComponent(Component* c) {
  if (c->destroyed_) return;
  StopRoutinesOf(c);
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  // Set before OnDestroy, so destroying the same component again from inside it returns at once.
  // OnDestroy is called only if Awake was.
  c->destroyed_ = true;
  if (c->awoken_) c->OnDestroy();
  Unregister(c);
  c->Kill();
}

void Engine::TearDown(GameObject* go) {
  // Children first, so that a parent's OnDestroy still finds itself whole but its children gone.
  for (size_t i = 0; i < go->children_.size(); ++i) TearDown(go->children_[i].get());
  for (size_t i = 0; i < go->components_.size(); ++i) TearDownComponent(go->components_[i].get());
  go->activeInHierarchy_ = false;
  Retag(go, go->tag_, Tag());
  go->Kill();
}

// Moves ownership to the graveyard instead of freeing, because callers further up the stack may
// still be running a method of this object. EndOfFrame or ClearAll frees it.
void Engine::Bury(GameObject* go) {
  auto* list = OwnerList(go);
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == go; });
  if (it == list->end()) return;
  graveyard_.push_back(std::move(*it));
  list->erase(it);
}

void Engine::DestroyImmediate(GameObject* go) {
  if (!go || !go->alive()) return;
  TearDown(go);
  Bury(go);
}

void Engine::DestroyImmediate(Component* c) {
  if (!c || c->destroyed_) return;
  GameObject* go = c->gameObject_;
  if (c == go->transform_) {
    Log::Warning("Cannot destroy the transform of '", go->name, "'");
    return;
  }
  TearDownComponent(c);
  auto it = std::find_if(go->components_.begin(), go->components_.end(),
                         [&](auto& p) { return p.get() == c; });
  if (it != go->components_.end()) {
    componentGraveyard_.push_back(std::move(*it));
    go->components_.erase(it);
  }
}

void Engine::DestroyAtEndOfFrame(GameObject* go) {
  if (!go->alive() || go->destroyPending_) return;
  go->destroyPending_ = true;
  pendingObjects_.push_back(go);
}

void Engine::DestroyAtEndOfFrame(Component* c) {
  if (c->destroyed_) return;
  // A component queued twice does no harm, since it is already torn down when its second entry
  // comes up.
  pendingComponents_.push_back(c);
}

void Engine::DestroyAfter(GameObject* go, float gameSeconds) {
  if (!go->alive()) return;
  if (gameSeconds <= 0) {
    DestroyAtEndOfFrame(go);
    return;
  }
  // The deadline is in game time: 2 seconds asked for at time 10 is due at 12, and a time scale of
  // 0 holds it back.
  delayed_.push_back({go, Time::timeExact + gameSeconds});
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  while (go->parent_) go = go->parent_;
  // The flag goes on the root because unloading looks only at roots, so the whole tree around the
  // object is kept.
  go->dontDestroyOnLoad_ = true;
}

void Engine::UnloadSceneObjects() {
  // Gathered first, since each DestroyImmediate erases from roots_.
  std::vector<Ref<GameObject>> doomed;
  for (auto& r : roots_)
    if (!r->dontDestroyOnLoad_) doomed.push_back(r.get());
  for (auto& d : doomed)
    if (GameObject* g = d.get()) DestroyImmediate(g);
  for (EngineSystem* s : systems_) s->SceneUnloaded();
}

// --- Routines ---

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = nextRoutineId_++;
  // Listed before its first run, so that the routine can already be stopped while it runs.
  routines_.push_back({id, owner, owner ? owner->lifeToken() : std::weak_ptr<char>{}, h});
  // Run up to the first wait now.
  h.resume();
  if (h.done()) {
    // Searched by id because the run may have started other routines and moved the entries.
    for (auto& e : routines_)
      if (e.id == id) e.dead = true;
    // ResumeRoutines walks by index, so nothing may be removed beneath it; it compacts when it is
    // done.
    if (!resumingRoutines_) CompactRoutines();
  }
  return {id};
}

// Only marks the entry. A routine may stop itself, and a coroutine must not be destroyed while it
// is running.
void Engine::StopRoutine(RoutineHandle handle) {
  for (auto& e : routines_)
    if (e.id == handle.id) e.dead = true;
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (auto& e : routines_)
    if (e.owner == owner) e.dead = true;
}

bool Engine::IsRoutineRunning(RoutineHandle h) const {
  if (!h) return false;
  for (auto& e : routines_)
    if (e.id == h.id) return !e.dead;
  return false;
}

size_t Engine::runningRoutineCount() const {
  size_t n = 0;
  for (auto& e : routines_) n += e.dead ? 0 : 1;
  return n;
}

void Engine::ResumeRoutines() {
  resumingRoutines_ = true;
  size_t n = routines_.size();  // routines started now wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].dead) continue;
    // An owner that has gone ends its routine; a routine started without an owner has no such
    // check.
    if (routines_[i].owner && routines_[i].ownerLife.expired()) {
      routines_[i].dead = true;
      continue;
    }
    // The handle is copied out because resuming can reallocate routines_.
    Routine::Handle h = routines_[i].handle;
    if (!h.promise().Ready()) continue;
    h.resume();
    // The vector may have grown while the routine ran.
    if (h.done()) routines_[i].dead = true;
  }
  resumingRoutines_ = false;
  CompactRoutines();
}

void Engine::CompactRoutines() {
  // Destroying a frame runs destructors of its locals, which must not touch the list we walk.
  std::vector<Routine::Handle> finished;
  auto it = std::remove_if(routines_.begin(), routines_.end(), [&](RoutineEntry& e) {
    if (!e.dead) return false;
    finished.push_back(e.handle);
    return true;
  });
  routines_.erase(it, routines_.end());
  for (auto h : finished) h.destroy();
}

// --- The frame ---

template <class F>
void Engine::EachRunning(ListKind kind, F f) {
  // Components added during the pass wait for the next one; the list may grow under us.
  size_t n = lists_[kind].items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = lists_[kind].items[i];
    // Component::isActiveAndEnabled, read in place.
    if (c && c->enabled_ && !c->destroyed_ && c->gameObject_ && c->gameObject_->activeInHierarchy())
      f(c);
  }
}

void Engine::Step(double realSeconds) {
  Time::unscaledDeltaTime = static_cast<float>(realSeconds);
  Time::realtimeExact += realSeconds;
  Time::realtimeSinceStartup = static_cast<float>(Time::realtimeExact);
  Time::unscaledTime = Time::realtimeSinceStartup;
  // With a cap of 0.1 and a time scale of 0.5, a one-second stall moves game time by 0.05 while
  // unscaledDeltaTime still reads 1.
  double capped = std::min(realSeconds, static_cast<double>(Time::maximumDeltaTime));
  double dt = capped * std::max(0.0f, Time::timeScale);
  Time::timeExact += dt;
  Time::time = static_cast<float>(Time::timeExact);
  Time::deltaTime = static_cast<float>(dt);
  ++Time::frameCount;

  for (EngineSystem* s : systems_) s->BeginFrame();

  // Fixed steps on game time.
  Time::inFixedTimeStep = true;
  Time::deltaTime = Time::fixedDeltaTime;
  // With a fixed step of 0.02 and both clocks level, a 0.05 frame runs two steps and leaves 0.01
  // for the next frame.
  while (fixedTimeExact_ + Time::fixedDeltaTime <= Time::timeExact + FIXED_EPSILON) {
    fixedTimeExact_ += Time::fixedDeltaTime;
    Time::fixedTime = static_cast<float>(fixedTimeExact_);
    EachRunning(FIXED, [](Component* c) {
      if (c->started_) c->FixedUpdate();
    });
    for (EngineSystem* s : systems_) s->FixedStep(Time::fixedDeltaTime);
  }
  Time::inFixedTimeStep = false;
  Time::deltaTime = static_cast<float>(dt);

  // Comes after the fixed steps, so a component's first FixedUpdate is in a later frame than its
  // Start. A disabled component stays in the list and starts once it is running.
  EachRunning(UNSTARTED, [this](Component* c) {
    if (c->started_) return;
    c->started_ = true;
    Delist(UNSTARTED, c);
    c->Start();
  });
  EachRunning(UPDATES, [](Component* c) {
    if (c->started_) c->Update();
  });

  ResumeRoutines();
  if (tweenHook_) tweenHook_();

  EachRunning(LATE, [](Component* c) {
    if (c->started_) c->LateUpdate();
  });

  for (EngineSystem* s : systems_) s->AfterLateUpdate();
  for (EngineSystem* s : systems_) s->Render();

  EndOfFrame();
}

void Engine::EndOfFrame() {
  if (!delayed_.empty()) {
    std::vector<DelayedDestroy> due;
    // Entries still waiting move to the front; due ones, and those whose target is gone, end up
    // behind them and are taken out.
    auto it = std::stable_partition(delayed_.begin(), delayed_.end(), [](const DelayedDestroy& d) {
      return d.target && d.at > Time::timeExact + 1e-6;
    });
    due.assign(it, delayed_.end());
    delayed_.erase(it, delayed_.end());
    for (auto& d : due)
      if (GameObject* g = d.target.get()) DestroyAtEndOfFrame(g);
  }
  // Destroying may queue more destroys (OnDestroy of a parent removing a partner object).
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // The queue is moved out before the walk because teardown may add to it; additions are handled
    // by the next round of the loop.
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyImmediate(c);
    auto objs = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& r : objs)
      if (GameObject* g = r.get()) DestroyImmediate(g);
  }
  // Memory is freed only now, after the destroy callbacks have finished.
  graveyard_.clear();
  componentGraveyard_.clear();
  CompactLists();
  if (endOfFrameHook_) endOfFrameHook_();
}

// Objects go first, with their callbacks, and the queues are emptied afterwards because those
// callbacks may have filled them again. Systems and hooks stay, and routine ids keep counting, so
// an old handle cannot match a new routine.
void Engine::ClearAll() {
  std::vector<Ref<GameObject>> all;
  for (auto& r : roots_) all.push_back(r.get());
  for (auto& r : all)
    if (GameObject* g = r.get()) DestroyImmediate(g);
  for (auto& e : routines_) e.dead = true;
  CompactRoutines();
  delayed_.clear();
  pendingObjects_.clear();
  pendingComponents_.clear();
  constructionQueue_.clear();
  constructionDepth_ = 0;
  graveyard_.clear();
  componentGraveyard_.clear();
  for (ComponentList& list : lists_) list = {};
  tagged_.clear();
}

void Engine::Shutdown() {
  // Every awoken component hears of the quit before ClearAll destroys the first object. The count
  // is taken once, so components added meanwhile are not told.
  const std::vector<Component*>& all = lists_[ALL].items;
  for (size_t i = 0, n = all.size(); i < n; ++i)
    if (Component* c = all[i]; c && c->awoken_) c->OnApplicationQuit();
  ClearAll();
}

void Engine::Reset() {
  ClearAll();
  quitRequested_ = false;
  // Must return to zero together with timeExact, or fixed steps would stall until game time caught
  // up.
  fixedTimeExact_ = 0;
  Time::deltaTime = Time::unscaledDeltaTime = 0;
  Time::time = Time::unscaledTime = Time::fixedTime = Time::realtimeSinceStartup = 0;
  Time::timeExact = Time::realtimeExact = 0;
  Time::timeScale = 1;
  Time::frameCount = 0;
}
