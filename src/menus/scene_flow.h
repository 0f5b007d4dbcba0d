#pragma once
// How the menus change scenes: the next scene loads with its activation held back while the
// cross-fade covers the current one, then it is let in. Scenes that start uncover themselves
// with one of two entering fades.
//
//   asyncOperation = SceneFlow::BeginHeldBackLoad(SceneFlow::HANGAR);
//   if (asyncOperation) StartRoutine(SceneFlow::Leave(crossFade, asyncOperation, true));

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

class Animator;
struct AsyncOperation;

namespace SceneFlow {

inline constexpr const char* MAIN_MENU = "MainMenu";
inline constexpr const char* HANGAR = "Hangar";
inline constexpr const char* SCENE_LOADER = "SceneLoader";

/// Seconds the leaving fade covers the scene before the next one may activate.
inline constexpr float LEAVE_FADE = 0.5f;
/// Seconds of the long entering fade (loading and preload scenes).
inline constexpr float ENTER_FADE_LONG = 0.6f;
/// Each half of the short entering fade (main menu, hangar): touches pass after the first.
inline constexpr float ENTER_FADE_SHORT_HALF = 0.3f;

/// Starts loading the scene with activation held back. Null (and logged) when no scene has
/// that name: the caller stays where it is.
std::shared_ptr<AsyncOperation> BeginHeldBackLoad(const std::string& scene);

/// Switches the overlay on and sets its "Start" trigger; catchTouches also makes its image
/// take the pointer, so that nothing under it can be pressed.
void Cover(Animator* crossFade, bool catchTouches);

/// Cover, wait LEAVE_FADE (game time), then let the held-back load activate.
Routine Leave(Ref<Animator> crossFade, std::shared_ptr<AsyncOperation> load, bool catchTouches);

/// The long entering fade: overlay on, "End", ENTER_FADE_LONG, overlay off.
Routine EnterLong(Ref<Animator> crossFade);

/// The short entering fade: overlay on and catching touches, "End", ENTER_FADE_SHORT_HALF,
/// touches pass, ENTER_FADE_SHORT_HALF, overlay off.
Routine EnterShort(Ref<Animator> crossFade);

}  // namespace SceneFlow
