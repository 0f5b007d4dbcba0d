#pragma once
// HangarManager: the hangar's controller. It uncovers the hangar and leaves it either into
// battle (Play: through the preload scene) or back to the main menu, behind the cross-fade.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Animator;
class Game_Database;
struct AsyncOperation;

class HangarManager : public Component {
 public:
  /// The live hangar controller.
  static inline Ref<HangarManager> Instance;

  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// The scene's cross-fade overlay.
  Ref<Animator> crossFade;
  /// The pending scene load; while it is set, Play and Back are ignored.
  std::shared_ptr<AsyncOperation> asyncOperation;

  /// Into battle: names the battle in GlobalManager::levelToLoad (story: the chosen location
  /// and level; arcade: a location drawn from Field, Desert and Forest) and loads the preload
  /// scene. A selected tank that is not owned keeps the player here ("CHOOSE ANOTHER TANK").
  void ButtonPlay();
  /// Back to the main menu.
  void ButtonBack();
  /// The leaving fade (touches caught), then the pending load may activate.
  Routine LoadScene();
  /// The short entering fade of the hangar.
  Routine EndCrossFade();

  void Awake() override;
  void Start() override;

 private:
  void Leave(const char* scene);
  RoutineHandle enterFade_;
};
