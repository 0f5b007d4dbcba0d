#pragma once
// The player's account on the arcade leaderboard and the leaderboard view. The first start
// invents a name and an account identity (with this install's own secret), registers it and
// logs in; later starts log in with the stored identity. The board is a service over HTTP
// (boardUrl), reached through the engine's web client off the main thread: no frame waits. A
// call whose ticket has run out logs in again with the stored identity and is repeated once.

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
  /// A rename finished: true when the board took the new name (stored as "PlayerName"), false
  /// when it was refused, failed or never sent (an invalid name, logged out).
  static inline Event<bool> OnNameUpdated;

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
  /// Renames the player to inputName (the argument is not used); OnNameUpdated tells the end.
  void UpdateName(const std::string& unused = "");
  /// A name the board takes: 1 to NAME_LIMIT characters of valid UTF-8, no control characters,
  /// not only spaces.
  static bool IsValidName(const std::string& name);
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
  /// A request that sends the ticket: when the board answers 401 because the ticket ran out or
  /// is unknown to it, logs in again once with the stored id and secret and repeats the request
  /// once; the repeat's answer (or the first one, when the login fails) goes to done.
  static void TicketedRequest(const std::string& method, const std::string& path,
                              const std::string& body,
                              std::function<void(long status, const std::string& body)> done);
  /// Opens a new session with the stored id and secret; then runs with the outcome (calls that
  /// ask while one login is on its way share it).
  static void Relogin(std::function<void(bool loggedIn)> then);
  void FillRows();
  void ShowOffline();
  void SetVisible(const Ref<GameObject>& object, bool visible);
  bool showWhenLoggedIn_ = false;
};
