#pragma once
// Starts and stops audio output (the dummy driver when headless or without a sound device).

void StartAudioModule(bool headless);
void StopAudioModule();
