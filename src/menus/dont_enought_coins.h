#pragma once
// DontEnoughtCoins: the small window that opens when the player cannot afford something. It
// names the currency that is short, offers a rewarded video that pays some of it and a button
// into the shop on the matching page. Every purchase in the menus that falls short raises
// OpenDontEnoughtCoinsWindow; the window listens while its controller is enabled.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class Button;
class Game_Database;
class GameObject;
class Text;

class DontEnoughtCoins : public Component {
 public:
  /// A purchase fell short: "Coins" or "Diamonds".
  static inline Event<std::string> OpenDontEnoughtCoinsWindow;
  /// Open the shop on a page ("Coins", "Loot Boxes"); the shop listens.
  static inline Event<std::string> OpenShop;

  static constexpr const char* COINS = "Coins";
  static constexpr const char* DIAMONDS = "Diamonds";

  /// The player record (the shared live one unless set otherwise).
  Game_Database* Game_DB = nullptr;
  /// The window (hidden at start).
  Ref<GameObject> uiWindowDontEnoughtCoins;
  /// The two messages; the one of the currency short shows.
  Ref<GameObject> textDontEnoughtCoins, textDontEnoughtDiamond;
  /// The video offers for coins and for diamonds: the one of the currency short shows.
  Ref<GameObject> buttonCoins, buttonDiamond;
  /// The one video button both offers sit on; it plays the offer shown.
  Ref<Button> buttonVideo;
  /// The coins the coins video pays, written when the window opens ("+15").
  Ref<Text> textCoinsReward;

  /// The currency named when the window was last opened.
  std::string value;

  /// Shows the window for "Coins" or "Diamonds"; another value shows it as it was.
  void Open(const std::string& value);
  /// The close button: a sound, then CloseWindow.
  void Close();
  /// Hides the window without a sound.
  void CloseWindow();
  /// Into the shop on the page of the remembered currency.
  void GoToShop();
  /// A rewarded video for coins (placement 5) or diamonds (placement 4); the window stays
  /// open. The scene's reward payer credits it when the video pays out.
  void ShowAdCoins();
  void ShowAdDiamond();
  /// The video button: the offer of the remembered currency.
  void ShowAd();

  bool IsOpen() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetFlag(bool open);
  /// The video button works when a video is ready, and is drawn grey otherwise.
  void DecideVideoButton();
};
