#pragma once
// Named scene builders and loading with activation held back.
//
//   auto op = SceneManager::LoadSceneAsync("Hangar");
//   op->allowSceneActivation = false;   // progress stops at 0.9 until allowed
//   ... cross-fade ...
//   op->allowSceneActivation = true;    // activates at the end of a frame

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"

struct AsyncOperation {
  std::string sceneName;
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  /// The name matched no scene: nothing will happen.
  bool failed = false;
};

class SceneManager {
 public:
  /// Builds the scene's objects; runs inside a construction scope.
  using Builder = std::function<void(const std::string& sceneName)>;

  static void RegisterScene(const std::string& name, Builder builder);
  /// A builder for every name matching the regular expression (battle scenes). Of several
  /// patterns that match a name, the one registered last builds it.
  static void RegisterScenePattern(const std::string& regex, Builder builder);
  static bool Exists(const std::string& name);
  /// The scene names, in order, then the patterns of the scene families as their expressions.
  static std::vector<std::string> Names();

  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// Loads at the end of this frame.
  static void LoadScene(const std::string& name);
  static const std::string& activeSceneName();

  /// Raised after a scene has been built, with its name.
  static inline Event<std::string> OnSceneLoaded;

  /// Hooks the manager into the engine's end of frame.
  static void Install();
  static void Clear();
  static void ProcessEndOfFrame();
};
