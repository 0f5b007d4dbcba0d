#pragma once
// "PlatformDemo": a show of the whole platform layer on one screen. A cart built from a player
// tank set drives over a rolling field hill under three parallax bands, with dust, exhaust and
// shots, while an interface panel shows every widget kind with localised labels and sound.

/// Registers the scene "PlatformDemo".
void RegisterPlatformDemo();

/// Builds the scene's objects (the scene builder; also used by the benchmark).
void BuildPlatformDemo();
