#pragma once
// The player's account on the arcade leaderboard and the leaderboard view. The first start
// invents a name and an account identity (with this install's own secret), registers it and
// logs in; later starts log in with the stored identity. The board is a service over HTTP
// (boardUrl), reached through the engine's web client off the main thread: no frame waits.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/render/renderer2d.h"

class Button;
class GameObject;
class UILeaderboardItem;

/// One fetched row of the board.
struct LeaderboardEntry {
  int position = 0;  // 0-based
  std::string playFabId;
  std::string displayName;
  int statValue = 0;
  std::string countryCode;  // "" when not known
};

class PlayFabManager : public Component {
 public:
  static inline Ref<PlayFabManager> Instance;
  /// http://host:port of the board service; empty: no board (every request fails at once).
  static inline std::string boardUrl;
  /// Longest name the player may give, in characters.
  static constexpr int NAME_LIMIT = 10;
  /// Time limit of one request, seconds; a request that runs out counts as failed.
  static constexpr float REQUEST_TIMEOUT = 10;
  /// Rows the view asks for.
  static constexpr int LEADERBOARD_MAX = 50;
  /// Bytes of the install's own secret.
  static constexpr int SECRET_BYTES = 32;
  static constexpr const char* ID_ALPHABET =
      "abcdefghijklmnopqrstuvwxyzQWERTYUIOPASDFGHJKLZXCVBNM0123456789";
  static constexpr const char* EMAIL_DOMAIN = "players.cannonridge";

  /// The view finished a fetch: true when it shows the service's rows, false when offline.
  static inline Event<bool> OnLeaderboardShown;

  /// The name field's text and its limit.
  std::string inputName;
  int inputNameLimit = 0;
  std::vector<Ref<Button>> loginItems;
  std::vector<Ref<Button>> logoutItems;
  Ref<GameObject> loadingLeaderboard;
  Ref<GameObject> leaderboardPanel;
  Ref<GameObject> loaderName;
  /// The "offline" line shown in the panel when the board cannot be read.
  Ref<GameObject> offlineNotice;
  SpritePtr defaultAvatar;
  /// The rows under leaderboardPanel, in hierarchy order.
  std::vector<Ref<UILeaderboardItem>> lstLeader;
  /// The entries of the last fetch.
  static inline std::vector<LeaderboardEntry> leaderboardItems;
  /// The account identifier generated for a new registration.
  std::string playerID;

  /// "LOGIN_TYPE" (0: the stored identity, the only mode).
  static int LoginMode();
  static void SetLoginMode(int mode);
  /// A session ticket is held (logged in this run).
  static bool IsClientLoggedIn();
  /// Forgets the session (a new run of the game, a test).
  static void ResetSession();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ValidateNewAccountCreation();
  void GeneratePlayerName();
  void GeneratePlayerID();
  void ContinueSignUp();
  void LoginWithEmail(bool firstTime);
  /// Renames the player to inputName (the argument is not used).
  void UpdateName(const std::string& unused = "");
  void GetCountryCode(const std::string& playFabId);
  void AfterLoginSteps(bool login);
  /// Reads the board into the rows; shown as offline when it cannot be read.
  void ShowLeaderboard();
  /// Finds the rows under leaderboardPanel.
  void CollectRows();

  /// Posts an arcade result and the battle's length; nothing is sent while logged out.
  static void PostRating(int score, float seconds);

 private:
  static void Request(const std::string& method, const std::string& path, const std::string& body,
                      std::function<void(long status, const std::string& body)> done);
  void FillRows();
  void ShowOffline();
  void SetVisible(const Ref<GameObject>& object, bool visible);
  bool showWhenLoggedIn_ = false;
};
