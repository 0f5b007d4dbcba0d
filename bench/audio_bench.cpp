// Start-up cost of the game's sounds and the per-frame cost of the mixer.

#include <benchmark/benchmark.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

// Every recipe in assets/sounds, synthesized from scratch (what a player waits for at start).
static void BM_SynthesizeAllSounds(benchmark::State& state) {
  auto names = SoundLibrary::Names();
  for (auto _ : state) {
    SoundLibrary::Clear();
    for (auto& n : names) benchmark::DoNotOptimize(SoundLibrary::Get(n));
  }
  state.counters["clips"] = static_cast<double>(names.size());
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_SynthesizeMenuMusic(benchmark::State& state) {
  for (auto _ : state) {
    SoundLibrary::Clear();
    benchmark::DoNotOptimize(SoundLibrary::Get("menuMusic"));
  }
}
BENCHMARK(BM_SynthesizeMenuMusic)->Unit(benchmark::kMillisecond)->Iterations(5);

// A busy battle: many positional sources moved on in one frame (device closed: the mixing math).
static void BM_MixerFrame(benchmark::State& state) {
  Engine::Get().Reset();
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->SetPosition({0, 0, -20});
  cam->AddComponent<AudioListener>();
  auto clip = std::make_shared<AudioClip>("x", 1, std::vector<float>(44100, 0.1f));
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = GameObject::Create("Source");
    go->transform()->SetPosition({static_cast<float>(i % 40) - 20, 0, 0});
    auto* s = go->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->spatialBlend = 1;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->maxDistance = 35;
    s->Play();
  }
  for (auto _ : state) AudioMixer::Get().AfterLateUpdate();
  Engine::Get().Reset();
}
BENCHMARK(BM_MixerFrame)->Arg(64)->Arg(256);
