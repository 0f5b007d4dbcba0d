#pragma once
// HeaderUI: the strip at the top of the menu screens. It shows the player's level with the
// progress toward the next one, the coins, the diamonds and the unopened loot boxes, and holds
// the buttons that open the settings, the shop on its coin and loot-box pages, the next loot box
// and the leaderboard. Components that change a balance, the player level or the loot-box count
// ask it to redraw through these events, so none of them holds a reference to it. All numbers
// are read from the player record on each redraw.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "services/store_page.h"

class Button;
class Game_Database;
class GameObject;
class Image;
class MenuWindow;
struct PlayerLevel_Database;
class Text;

class HeaderUI : public Component {
 public:
  /// Coins, diamonds or the player level changed.
  static inline Event<> OnChangeValueHeaderUI;
  /// Loot boxes were won or bought.
  static inline Event<> OnChangeLootBoxHeaderUI;
  /// A full-screen window closed: the header's buttons work again.
  static inline Event<> OnHeaderButtonsActive;
  /// A full-screen window opened: the header's buttons stop working.
  static inline Event<> OnHeaderButtonsDesactive;
  /// Parts of the balances credited already but still counting in on screen (a video reward's
  /// count-up): the header shows each balance less its part.
  static inline float coinsCountingIn = 0;
  static inline float diamondsCountingIn = 0;
  static inline int lootBoxesCountingIn = 0;

  /// Shop pages the two shop buttons open.
  static constexpr const char* SHOP_PAGE_COINS = "Coins";
  static constexpr const char* SHOP_PAGE_LOOT_BOXES = "Loot Boxes";

  /// The player record (GlobalManager's, else the shared live one, unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// The player level catalogue (the shared one unless set otherwise).
  const PlayerLevel_Database* PlayerLevel_DB = nullptr;

  /// The windows the buttons open. One window may stand for several of them.
  Ref<MenuWindow> settingsUI;
  Ref<MenuWindow> shop;
  Ref<MenuWindow> ratingScreen;
  /// Shown by the loot-box button when no loot-box window listens: the box stays unopened.
  Ref<MenuWindow> lootBoxesStandIn;

  Ref<Text> textPlayerLevel, textCoins, textDiamonds, textLootBoxes;
  /// Filled bar of the experience gathered toward the next player level; full at the last level.
  Ref<Image> imagePlayerLevelProgress;
  Ref<Button> buttonOpenSettings, buttonOpenShopCoins, buttonOpenShopLootBoxes, buttonOpenLootBox,
      buttonLeaderboard;
  /// The hint that points at the loot-box button until the first box is opened from here.
  Ref<GameObject> openLootBoxTrain;
  /// The address RateUs opens.
  std::string storePageUrl = StorePage::URL;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  /// Level, level progress, coins and diamonds from the record.
  void UpdateCoinsAndDiamonds();
  /// The loot-box count and the hint.
  void UpdateLootBoxes();
  /// Takes the largest box held, saves, and asks the loot-box window to open it. Does nothing
  /// with no box, or while the window opened from here is still open (until it raises
  /// OnHeaderButtonsActive). With no loot-box window to listen, opens lootBoxesStandIn and
  /// keeps the box.
  void OpenLootBox();
  void OpenShopCoins();
  void OpenShopLootBoxes();
  void OpenSettings();
  void OpenLeaderBoard();
  /// The settings, the two shop buttons and the loot-box button pressable again, or not; the
  /// leaderboard button is not affected.
  void ButtonsActive();
  void ButtonsDesactive();
  /// Opens the store page and remembers that the player was sent there.
  void RateUs();

  /// Share of the current level's experience gathered (0 to 1): the counted experience and the
  /// experience earned since, over what the level asks for; 1 at the last level.
  static float LevelProgress(const Game_Database& game, const PlayerLevel_Database& levels);
  /// A balance as the header writes it: the nearest whole number, halves to the even one.
  static std::string BalanceText(float value);
  /// A loot-box window opened from here has not closed yet.
  bool lootBoxWindowOpen() const { return lootBoxWindowOpen_; }

 private:
  /// The box width and font size a fitted number was laid out with.
  struct Fit {
    const Text* label = nullptr;
    float width = 0;
    int fontSize = 0;
  };
  void SetButtonsInteractable(bool on);
  /// Writes a number and fits its box to the rendered width, never beyond the box's width as
  /// laid out: a wider number is drawn smaller.
  static void WriteFitted(Text* label, const std::string& text, Fit* fit);
  void OpenShop(const char* page);
  /// Closes a window unless it is the one that was just opened.
  static void CloseUnless(MenuWindow* window, const MenuWindow* opened);

  bool lootBoxWindowOpen_ = false;
  Fit coinsFit_, diamondsFit_, lootBoxesFit_;
  int clickSettings_ = -1, clickShopCoins_ = -1, clickShopLootBoxes_ = -1, clickLootBox_ = -1,
      clickLeaderboard_ = -1;
};
