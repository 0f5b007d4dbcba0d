#pragma once
// The cross-fade overlay that every scene draws over everything: a full-screen dark image with
// an animator whose trigger "Start" covers the scene and "End" uncovers it. Its fades are
// authored in assets/ui/cross_fade.json.

#include <string>

class Animator;
class Transform;

namespace CrossFade {

/// assets/ui/cross_fade.json of the installed assets.
std::string DefaultPath();
/// Reads and checks the overlay's animations once: "" when they are sound, else
/// "<file>: <field>: <what is wrong>" (the game refuses to start with it). The two triggers
/// must each lead somewhere.
std::string Load(const std::string& path = DefaultPath());
/// Builds the overlay as the last child of a full-screen canvas: on, covering and catching
/// touches, as a scene starts. The scene's entering fade uncovers it.
Animator* Build(Transform* canvasRoot);

}  // namespace CrossFade
