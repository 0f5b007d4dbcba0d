#pragma once
// ScenePreload: the preload scene between the hangar (or a finished battle) and the next
// battle. It loads the battle named by GlobalManager::levelToLoad with activation held back,
// fades the music out and lets the battle in after a fixed delay.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Animator;
struct AsyncOperation;

class ScenePreload : public Component {
 public:
  /// Game seconds from the start of the scene to the leaving fade.
  static constexpr float START_DELAY = 1;

  /// The scene's cross-fade overlay.
  Ref<Animator> crossFade;
  /// The pending load of the battle scene.
  std::shared_ptr<AsyncOperation> asyncOperation;

  /// Begins the held-back load of the named scene; does nothing for an empty name.
  void BeginLoadOperation(const std::string& levelToLoad);
  /// Fades the music out, waits START_DELAY, covers the scene, waits the leaving fade, then
  /// LoadLevel().
  Routine TimeForStartScene();
  /// Lets the pending load activate.
  void LoadLevel();
  /// The long entering fade of the preload scene.
  Routine EndCrossFade();

  /// levelToLoad empty or naming no scene: the main menu is loaded instead (logged), so the
  /// preload scene never stays on screen.
  void Start() override;
};
