#include "platform/audio/audio_module.h"

void StartAudioModule(bool) {}

void StopAudioModule() {}
