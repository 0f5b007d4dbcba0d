#pragma once
// MenuManager: the main menu's controller. It uncovers the menu, starts the menu music and
// leads on to the hangar once a story level or the arcade mode is chosen.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Animator;
struct AsyncOperation;

class MenuManager : public Component {
 public:
  /// The live main-menu controller, for the story map.
  static inline Ref<MenuManager> Instance;

  /// The pending load of the hangar; while it is set, further requests are ignored.
  std::shared_ptr<AsyncOperation> asyncOperation;
  /// The scene's cross-fade overlay.
  Ref<Animator> crossFade;

  /// Chooses the arcade mode, then LoadNextScene().
  void SelectArcadeMode();
  /// Loads the hangar behind the leaving fade; does nothing while a load is pending. The story
  /// map sets the mode, location and level before it calls this.
  void LoadNextScene();
  /// The leaving fade (touches caught), then the hangar may activate.
  Routine LoadScene();
  /// The short entering fade of the main menu.
  Routine EndCrossFade();

  void Awake() override;
  void Start() override;

 private:
  RoutineHandle enterFade_;
};
