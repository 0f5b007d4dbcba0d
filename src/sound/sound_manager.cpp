/*
 * Turns an effect's enumerator into a playing source. Both PlaySound forms go through StartSound,
 * which checks the setting, takes the clip from the table held by GameAssets and prepares a source
 * without starting it. The caller finishes the setup and calls Play. Without a GameAssets instance
 * no clip is found, so PlaySound stays silent.
 */
#include "sound/sound_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "sound/game_assets.h"
#include "sound/settings.h"

namespace {
// Indexed by the enumerator's value, so the order must match Sound: "levelUpFill" stands at 19.
constexpr const char* NAMES[SoundManager::SOUND_COUNT] = {
    "buttonClick",          "buttonClickExit",   "tankUpgrade",
    "scrollTanks",          "bulletHitPlatform", "tankExplosion",
    "moveLootCard",         "coinsGet",          "coinsAdd",
    "diamondsGet",          "diamondsAdd",       "lootBoxGet",
    "lootBoxAdd",           "purchaseDone",      "purchaseTank",
    "openLootBox",          "claimPresents",     "boosterUpgrade",
    "boosterSet",           "levelUpFill",       "bulletHitTank1",
    "bulletHitTank2",       "bulletHitTank3",    "bulletHitTank4",
    "airplaneBombExplosion"};

// Builds the "Sound" object, or nothing at all when sound is off or the clip is missing.
AudioSource* StartSound(SoundManager::Sound sound, float volume) {
  if (!Settings::SoundEnabled()) return nullptr;
  AudioClipPtr clip = SoundManager::GetAudioClip(sound);
  if (!clip) return nullptr;
  GameObject* go = GameObject::Create("Sound");
  auto* source = go->AddComponent<AudioSource>();
  // Playing waits for the caller, which may still have to set the position and rolloff.
  source->playOnAwake = false;
  source->clip = clip;
  source->volume = volume;
  // The removal is timed by the clip's length, so no caller has to track the object.
  Destroy(go, clip->length());
  return source;
}
}  // namespace

const char* SoundManager::SoundName(Sound sound) {
  int i = static_cast<int>(sound);
  // A number cast to Sound may lie outside the table, such as 25, so the index is checked first.
  return i >= 0 && i < SOUND_COUNT ? NAMES[i] : "?";
}

std::optional<SoundManager::Sound> SoundManager::SoundFromName(const std::string& name) {
  for (int i = 0; i < SOUND_COUNT; ++i)
    if (name == NAMES[i]) return static_cast<Sound>(i);
  return std::nullopt;
}

void SoundManager::PlayEffect(AudioSource* source) {
  if (source && Settings::SoundEnabled()) source->Play();
}

void SoundManager::PlaySound(Sound sound, float volume) {
  if (AudioSource* s = StartSound(sound, volume)) s->Play();
}

void SoundManager::PlaySound(Sound sound, float volume, Vector3 position) {
  AudioSource* s = StartSound(sound, volume);
  if (!s) return;
  s->transform()->SetPosition(position);
  s->spatialBlend = 1;
  s->maxDistance = POSITIONAL_MAX_DISTANCE;
  s->rolloffMode = AudioRolloffMode::Custom;
  s->customRolloffCurve = PositionalRolloff();
  s->dopplerLevel = 1;
  s->spread = 180;
  s->Play();
}

AudioClipPtr SoundManager::GetAudioClip(Sound sound) {
  if (GameAssets* assets = GameAssets::Instance.get())
    for (const SoundAudioClip& entry : assets->soundAudioClipArray)
      if (entry.sound == sound) return entry.audioClip;
  // Reached both when the table has no entry for the sound and when there is no GameAssets.
  Log::Info("Sound ", SoundName(sound), " not found!");
  return nullptr;
}

// The first value of each point is distance / 35: 24 units is about 0.69, still at full volume,
// while 0.7 is 24.5 units and 0.85 is about 29.8.
const std::vector<Vector2>& SoundManager::PositionalRolloff() {
  // The listener sits on the camera 20 units in front of the battle, so anything on screen is
  // 20 to 24 units away: keep that at full volume and fade what is off screen.
  static const std::vector<Vector2> curve = {{0, 1}, {0.7f, 1}, {0.85f, 0.4f}, {1, 0}};
  return curve;
}
