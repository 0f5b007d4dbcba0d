#include "platform/core/templates.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {
std::map<std::string, Template>& Table() {
  static std::map<std::string, Template> table;
  return table;
}
std::map<std::string, std::string>& Aliases() {
  static std::map<std::string, std::string> aliases;
  return aliases;
}

GameObject* CloneTree(const GameObject* src, Transform* parent) {
  GameObject* copy = GameObject::Create(src->name, parent);
  copy->SetTag(src->tag());
  copy->layer = src->layer;
  Transform* st = src->transform();
  for (auto& c : src->components()) {
    if (c.get() == st) {
      if (auto t = c->Clone()) copy->AddComponent(std::move(t));  // a RectTransform kind
      continue;
    }
    if (auto cc = c->Clone()) {
      cc->SetEnabled(c->enabled());
      copy->AddComponent(std::move(cc));
    }
  }
  copy->transform()->SetLocalPosition(st->localPosition());
  copy->transform()->SetLocalEulerAngles(st->localEulerAngles());
  copy->transform()->SetLocalScale(st->localScale());
  for (int i = 0; i < st->childCount(); ++i)
    CloneTree(st->GetChild(i)->gameObject(), copy->transform());
  if (!src->activeSelf()) copy->SetActive(false);
  return copy;
}

void Place(GameObject* go, Vector3 position, float rotationZ, Transform* parent) {
  go->transform()->SetParent(parent, false);
  go->transform()->SetPosition(position);
  go->transform()->SetRotationZ(rotationZ);
}
}  // namespace

void Templates::Register(const std::string& name, std::function<GameObject*()> build) {
  Table()[name] = Template{name, std::move(build)};
}

void Templates::Alias(const std::string& oldName, const std::string& newName) {
  Aliases()[oldName] = newName;
}

const Template* Templates::Find(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    auto a = Aliases().find(name);
    if (a != Aliases().end()) it = Table().find(a->second);
  }
  if (it == Table().end()) {
    Log::Error("Template '", name, "' is not registered");
    return nullptr;
  }
  return &it->second;
}

bool Templates::Exists(const std::string& name) {
  return Table().count(name) || (Aliases().count(name) && Table().count(Aliases()[name]));
}

std::vector<std::string> Templates::Names() {
  std::vector<std::string> out;
  for (auto& [n, t] : Table()) out.push_back(n);
  return out;
}

GameObject* Instantiate(const Template* t, Transform* parent) {
  if (!t || !t->build) return nullptr;
  ConstructionScope scope;
  GameObject* go = t->build();
  if (go && parent) go->transform()->SetParent(parent, false);
  return go;
}

GameObject* Instantiate(const Template* t, Vector3 position, float rotationZ, Transform* parent) {
  if (!t || !t->build) return nullptr;
  ConstructionScope scope;
  GameObject* go = t->build();
  if (go) Place(go, position, rotationZ, parent);
  return go;
}

GameObject* Instantiate(const std::string& name, Vector3 position, float rotationZ,
                        Transform* parent) {
  return Instantiate(Templates::Find(name), position, rotationZ, parent);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original || !original->alive()) return nullptr;
  ConstructionScope scope;
  return CloneTree(original, parent);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, float rotationZ,
                        Transform* parent) {
  if (!original || !original->alive()) return nullptr;
  ConstructionScope scope;
  GameObject* go = CloneTree(original, nullptr);
  Place(go, position, rotationZ, parent);
  return go;
}
