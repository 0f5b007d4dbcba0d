#pragma once
// The engine samples and showcases (RuntimeDemo, PlatformDemo, TankShowcase): scenes of their own
// for trying the engine and looking at the tanks, registered apart from the game's scenes.

/// Registers every sample scene. Call after RegisterContent: the showcases use the game's
/// tank templates.
void RegisterSamples();
