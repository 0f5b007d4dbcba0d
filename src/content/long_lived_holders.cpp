/*
 * Gives a scene under construction the shared objects it relies on, creating the missing ones.
 * Instance pointers are tested first, so calling it again from a later scene leaves living holders
 * alone. Only the assets and the choices are handed back, since the caller needs those while it is
 * still building.
 */
#include "content/long_lived_holders.h"

#include "content/developer_overlay.h"
#include "content/notices.h"
#include "platform/core/game_object.h"
#include "services/analytics_manager.h"
#include "services/applovin_manager.h"
#include "services/playfab_manager.h"
#include "sound/audio_manager.h"
#include "sound/game_assets.h"
#include "state/game_data_manager.h"
#include "state/global_manager.h"

LongLivedHolders EnsureLongLivedHolders() {
  LongLivedHolders h;
  h.assets = GameAssets::Instance.get();
  if (!h.assets) h.assets = GameAssets::Create()->GetComponent<GameAssets>();
  h.global = GlobalManager::Instance.get();
  if (!h.global) h.global = GameObject::Create("GlobalManager")->AddComponent<GlobalManager>();
  if (!GameDataManager::Instance)
    GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
  EnsureNotices();
  // Must follow the assets step, which supplies the menu music; without assets the audio manager
  // is created with a null clip.
  if (!AudioManager::Instance) AudioManager::Create(h.assets ? h.assets->menuMusicClip : nullptr);
  if (!AnalyticsManager::instance)
    GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
  // The menus offer rewarded videos too.
  if (!ApplovinManager::instance)
    GameObject::Create("ApplovinManager")->AddComponent<ApplovinManager>();
  // The board account logs in once a run, whichever scene comes first.
  if (!PlayFabManager::Instance)
    GameObject::Create("PlayFabManager")->AddComponent<PlayFabManager>();
  EnsureDeveloperOverlay();
  return h;
}
