#pragma once
// Templates: named builders of object trees ("tank/hornet"), and Instantiate, which makes a live
// copy of a template or of a live object.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

class GameObject;
class Transform;

struct Template {
  std::string name;
  /// Builds the tree at the origin with no parent and returns its root.
  std::function<GameObject*()> build;
};

class Templates {
 public:
  static void Register(const std::string& name, std::function<GameObject*()> build);
  /// Lets an old name keep working after a template is renamed.
  static void Alias(const std::string& oldName, const std::string& newName);
  /// Null (and a log line) when no template has this name.
  static const Template* Find(const std::string& name);
  static bool Exists(const std::string& name);
  static std::vector<std::string> Names();
};

/// Keeps the template root's own placement, under parent.
GameObject* Instantiate(const Template* t, Transform* parent = nullptr);
/// At a world position and rotation about z (degrees), under parent.
GameObject* Instantiate(const Template* t, Vector3 position, float rotationZ,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templateName, Vector3 position, float rotationZ,
                        Transform* parent = nullptr);
/// A copy of a live object and its children. Components that cannot be copied are left out;
/// references between components are not redirected to the copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, float rotationZ,
                        Transform* parent = nullptr);
