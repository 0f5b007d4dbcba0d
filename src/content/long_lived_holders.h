#pragma once
// The long-lived holders every scene relies on: the choices (GlobalManager), the saves
// (GameDataManager), the shared assets (GameAssets), the music (AudioManager), analytics and
// advertising, the dynamic resolution and the developer overlay.
// The first scene of a run brings them and later scenes keep them; any scene may be started on
// its own, so each scene builder asks for them.

class GameAssets;
class GlobalManager;

struct LongLivedHolders {
  GlobalManager* global = nullptr;
  GameAssets* assets = nullptr;
};

/// Makes every holder that does not live yet. Inside a scene's construction a new holder's Awake
/// runs only once the scene is built, so the choices holder and the assets are handed back
/// rather than read from their Instance.
LongLivedHolders EnsureLongLivedHolders();
