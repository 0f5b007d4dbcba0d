#pragma once
// The hangar scene: the next battle's card, the upgrade panel of the selected tank, and the
// Play and Back buttons.

/// Builds the "Hangar" scene into the active scene.
void BuildHangar();
