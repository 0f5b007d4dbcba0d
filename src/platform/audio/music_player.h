#pragma once
// MusicPlayer: an AudioSource on the channel kept for music; loops and stays in stereo.

#include "platform/audio/audio_source.h"

class MusicPlayer : public Cloneable<MusicPlayer, AudioSource> {
 public:
  MusicPlayer() {
    loop = true;
    playOnAwake = false;
    ignoreListenerPause = true;
    music_ = true;
  }
};
