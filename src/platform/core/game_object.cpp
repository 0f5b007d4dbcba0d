/*
 * Builds the nodes of the scene tree, moves them between parents, keeps their active flags up to
 * date and searches the tree by name or tag. Each object is owned by one list, its parent's
 * children_ or the engine's roots_, while parent_ is a plain back pointer that must change
 * together with that list. An object's place in its list is its sibling index, and searches return
 * objects in that order, parents before children. Activity changes settle the flags of the whole
 * subtree first and tell the engine afterwards.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

GameObject::GameObject(std::string n) : Object(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine& e = Engine::Get();
  std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  // The object must be in an owning list before SetParent runs, because SetParent takes the
  // pointer out of the list that holds it.
  e.roots_.push_back(std::move(go));
  raw->Attach(std::make_unique<Transform>());
  if (parent) raw->transform_->SetParent(parent, false);
  return raw;
}

// Only the root's flag counts: one set on a child has no effect while it has a parent.
bool GameObject::dontDestroyOnLoad() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->dontDestroyOnLoad_;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  if (auto* t = dynamic_cast<Transform*>(raw)) {
    if (transform_) {
      // A transform kind replaces the plain one and keeps its placement.
      t->SetLocalPosition(transform_->localPosition());
      t->SetLocalEulerAngles(transform_->localEulerAngles());
      t->SetLocalScale(transform_->localScale());
      // Whoever watched the plain one watches its replacement.
      for (; transform_->cache_.watchers > 0; transform_->Unwatch()) t->Watch();
      // The old transform is killed but handed to the engine's graveyard instead of being freed
      // here, and the new one takes over its slot, so the order of components_ does not change.
      transform_->Unlist();
      auto it = std::find_if(components_.begin(), components_.end(),
                             [&](auto& p) { return p.get() == transform_; });
      transform_->Kill();
      Engine::Get().componentGraveyard_.push_back(std::move(*it));
      *it = std::move(c);
    } else {
      components_.insert(components_.begin(), std::move(c));
    }
    transform_ = t;
    // Transforms return before ComponentAdded, so they are marked as awoken and started by hand.
    t->awoken_ = t->started_ = true;
    return raw;
  }
  // The component is stored before the engine hears of it, since its Awake may run inside
  // ComponentAdded and look it up through GetComponent.
  components_.push_back(std::move(c));
  Engine::Get().ComponentAdded(raw);
  return raw;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on || !alive()) return;
  activeSelf_ = on;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool was = activeInHierarchy_;
  UpdateActiveInHierarchy(parentActive);
  // Under an inactive parent only activeSelf_ changes; the effective state stays false and the
  // engine is not told.
  if (was == activeInHierarchy_) return;
  if (activeInHierarchy_)
    Engine::Get().ObjectActivated(this);
  else
    Engine::Get().ObjectDeactivated(this);
}

// A child switched off by itself stays inactive when its parent comes on, because its own
// activeSelf_ is combined again at each level.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& ch : children_) ch->UpdateActiveInHierarchy(activeInHierarchy_);
}

namespace {
template <class Pred>
GameObject* FindFirst(const std::vector<std::unique_ptr<GameObject>>& list, const Pred& pred);

template <class Pred>
GameObject* FindIn(GameObject* go, const Pred& pred) {
  // Returning here skips the whole subtree, so nothing below an inactive or dead object is found.
  if (!go->activeInHierarchy() || !go->alive()) return nullptr;
  if (pred(go)) return go;
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (GameObject* r = FindIn(t->GetChild(i)->gameObject(), pred)) return r;
  return nullptr;
}

template <class Pred>
GameObject* FindFirst(const std::vector<std::unique_ptr<GameObject>>& list, const Pred& pred) {
  for (auto& r : list)
    if (GameObject* g = FindIn(r.get(), pred)) return g;
  return nullptr;
}

// Where an object stands in a walk of the scene, parents before children: its index among its
// siblings at every level from the root down.
std::vector<size_t> WalkPlace(const Transform* t) {
  std::vector<size_t> place;
  for (; t; t = t->parent()) place.push_back(static_cast<size_t>(t->GetSiblingIndex()));
  // Collected from the leaf up, then reversed: child 1 of root 2 gives {2, 1}, which sorts after
  // its parent {2} and before the next root {3}.
  std::reverse(place.begin(), place.end());
  return place;
}

// The live, active objects of a tag, in the order a walk of the scene meets them.
std::vector<GameObject*> Tagged(const Tag& tag) {
  Engine& e = Engine::Get();
  std::vector<GameObject*> out;
  for (GameObject* g : e.TaggedObjects(tag))
    if (g->activeInHierarchy() && g->alive()) out.push_back(g);
  if (out.size() > 1) {
    std::vector<std::pair<std::vector<size_t>, GameObject*>> placed;
    placed.reserve(out.size());
    for (GameObject* g : out) placed.emplace_back(WalkPlace(g->transform()), g);
    // Pairs compare by place first, and no two objects share a place, so the pointer values never
    // decide the order.
    std::sort(placed.begin(), placed.end());
    for (size_t i = 0; i < out.size(); ++i) out[i] = placed[i].second;
  }
  return out;
}

}  // namespace

GameObject* GameObject::Find(const std::string& name) {
  return FindFirst(Engine::Get().roots(), [&](GameObject* g) { return g->name == name; });
}

void GameObject::SetTag(const Tag& t) {
  if (t == tag_) return;
  // The engine needs the old tag as well as the new one, so this comes before tag_ is overwritten.
  Engine::Get().Retag(this, tag_, t);
  tag_ = t;
}

GameObject* GameObject::FindWithTag(const std::string& name) {
  Tag tag;
  if (!Tag::Known(name, &tag)) return nullptr;
  if (tag.number() == 0)
    return FindFirst(Engine::Get().roots(), [&](GameObject* g) { return g->tag_ == tag; });
  std::vector<GameObject*> all = Tagged(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& name) {
  std::vector<GameObject*> out;
  Tag tag;
  if (!Tag::Known(name, &tag)) return out;
  if (tag.number() != 0) return Tagged(tag);
  // Untagged objects are not kept in lists: walk the scene, meeting every object.
  FindFirst(Engine::Get().roots(), [&](GameObject* g) {
    if (g->tag_ == tag) out.push_back(g);
    // Never accepting a match keeps the walk going to the end.
    return false;
  });
  return out;
}

// --- Transform parts that move ownership between lists ---

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  GameObject* np = newParent ? newParent->gameObject() : nullptr;
  if (np == go->parent_) return;
  // Starts at the new parent itself, so parenting an object to itself is refused too. Without this
  // check the subtree would own itself and drop out of the scene.
  for (GameObject* p = np; p; p = p->parent_) {
    if (p == go) {
      Log::Warning("SetParent: '", go->name, "' cannot become a child of its own child");
      return;
    }
  }
  // World placement is read before the move, as afterwards it would be worked out through the new
  // parent.
  Vector3 worldPos = position();
  float worldRot = rotationZ();
  Vector3 worldScale = lossyScale();

  Engine& e = Engine::Get();
  auto* from = e.OwnerList(go);
  auto it = std::find_if(from->begin(), from->end(), [&](auto& p) { return p.get() == go; });
  // The pointer is moved out before the erase, which would otherwise destroy the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from->erase(it);
  auto& to = np ? np->children_ : e.roots_;
  to.push_back(std::move(owned));
  go->parent_ = np;
  WorldMoved();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotationZ(worldRot);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 becomes a local 3; an axis where the parent's
    // scale is 0 keeps the world value.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }

  // Left until last, so that the engine is told only once the parent and placement are final.
  bool was = go->activeInHierarchy_;
  go->UpdateActiveInHierarchy(np ? np->activeInHierarchy_ : true);
  if (was != go->activeInHierarchy_) {
    if (go->activeInHierarchy_)
      e.ObjectActivated(go);
    else
      e.ObjectDeactivated(go);
  }
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  auto* list = Engine::Get().OwnerList(go);
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == go) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  auto* list = Engine::Get().OwnerList(go);
  int from = GetSiblingIndex();
  // The list holds at least this object, so the upper bound is never below 0.
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  auto owned = std::move((*list)[from]);
  list->erase(list->begin() + from);
  // After the erase, to is already the final index: moving A from 0 to 2 in A B C D leaves B C D,
  // then gives B C A D.
  list->insert(list->begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
  // Relies on SetSiblingIndex clamping the index to the end of the list.
  SetSiblingIndex(1 << 30);
}
