/*
 * Builds the popup's object tree under the given root and hands its parts to a DontEnoughtCoins
 * component, which sits on the root and not on the popup. One panel serves two currencies: a
 * message and a video offer for each are laid over one another, and the controller receives all
 * four objects so it can tell them apart. Button clicks go back to that controller through Ref
 * handles. The tree is hidden as the last step, once everything is wired.
 */
#include "content/not_enough_window.h"

#include <string>

#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/dont_enought_coins.h"
#include "menus/hangar_manager.h"
#include "menus/menu_video_rewards.h"
#include "platform/core/game_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using namespace MenuKit;
using namespace UiKit;

namespace {

constexpr const char* TABLE = "shop";
constexpr Vector2 WINDOW{1000, 660};
constexpr Vector2 ACTION{420, 130};
constexpr Color SHADE{0.03f, 0.05f, 0.08f, 0.62f};

/// The title, the big currency picture and the line for one currency, over the whole panel.
GameObject* Message(RectTransform* panel, const char* name, const std::string& icon,
                    const std::string& title, const std::string& line) {
  RectTransform* rt = CreateUIObject(name, panel);
  // Stretching over the panel puts the coin and diamond messages in the same place. Neither is
  // hidden here, so which one shows is up to the code that holds the two returned objects.
  rt->StretchToParent();
  Label(Place("Title", rt, TOP, {0, -36}, {WINDOW.x - 200, 90}), TABLE, title, 64, INK);
  RectTransform* picture = Place("Picture", rt, TOP, {0, -134}, {170, 170});
  NoRaycast(AddImage(Place("Rays", picture, CENTRE, {0, 0}, {250, 250}),
                     Picture("ui/rays", {250, 250}), false));
  NoRaycast(AddImage(Place("Icon", picture, CENTRE, {0, 0}, {150, 150}), Icon(icon, 150), false));
  picture->gameObject()->AddComponent<Animator>()->runtimeAnimatorController =
      PulseForever(0.05f, 1);
  Text* t = Label(Place("Line", rt, TOP, {0, -318}, {WINDOW.x - 140, 110}), TABLE, line, 38,
                  INK_SOFT, false);
  // The box is 860 wide (1000 - 140) and 110 high, so a long translation can break into a second
  // line instead of running past the panel.
  t->wrapping = true;
  return rt->gameObject();
}

/// What the video pays, beside the video mark: "+15" and the coin, or "+5" and the diamond.
GameObject* Offer(RectTransform* button, const char* name, const std::string& icon,
                  const std::string& amount, Text** text) {
  RectTransform* rt = CreateUIObject(name, button);
  rt->StretchToParent();
  RectTransform* box = Place("Amount", rt, {0, 0.5f}, {128, 4}, {150, 80});
  Text* number = NumberText(box, 56);
  number->text = amount;
  number->alignment = TextAnchor::MiddleLeft;
  NoRaycast(AddImage(Place("Icon", rt, {1, 0.5f}, {-36, 4}, {84, 84}), Icon(icon, 84), false));
  // The out parameter is optional: the coin offer passes one so the controller can rewrite "+15",
  // while the diamond offer passes null because its amount is already composed from
  // DIAMONDS_REWARD.
  if (text) *text = number;
  return rt->gameObject();
}

}  // namespace

DontEnoughtCoins* BuildNotEnoughWindow(RectTransform* root, VideoRewardPayer payer) {
  RectTransform* shade = ModalShade("Not Enough Window", root, SHADE);
  RectTransform* panel = Place("Window", shade, CENTRE, {0, -20}, WINDOW);
  NoRaycast(AddImage(panel, Panel(), true));

  // The controller lives on the root, so switching the shade off does not switch off the object
  // that carries the controller.
  auto* window = root->gameObject()->AddComponent<DontEnoughtCoins>();
  window->uiWindowDontEnoughtCoins = shade->gameObject();
  window->textDontEnoughtCoins =
      Message(panel, "Coins Message", "icon_coin", "not_enough_coins", "coins_line");
  window->textDontEnoughtDiamond =
      Message(panel, "Diamonds Message", "icon_diamond", "not_enough_diamonds", "diamonds_line");

  // The two actions are 420 wide with centres at -235 and 235, which leaves a gap of 50 between
  // them.
  RectTransform* video = Place("Not Enough Video", panel, BOTTOM, {-235, 44}, ACTION);
  Image* face = AddImage(video, ButtonSprite("orange"), true);
  auto* videoButton = video->gameObject()->AddComponent<Button>();
  videoButton->targetGraphic = face;
  NoRaycast(
      AddImage(Place("Video", video, {0, 0.5f}, {26, 4}, {84, 84}), Icon("icon_video", 84), false));
  Text* coinsReward = nullptr;
  window->buttonCoins = Offer(video, "Coins Offer", "icon_coin", "+15", &coinsReward);
  window->buttonDiamond = Offer(video, "Diamonds Offer", "icon_diamond",
                                "+" + std::to_string(HangarManager::DIAMONDS_REWARD), nullptr);
  window->textCoinsReward = coinsReward;
  window->buttonVideo = videoButton;

  Button* shop = TextButton("Go To Shop", panel, BOTTOM, {235, 44}, ACTION, "green", TABLE,
                            "to_shop", "icon_shop");
  shop->defaultFocus = true;
  Button* close =
      IconButton("Not Enough Close", panel, TOP_RIGHT, {30, 30}, 100, "grey", "icon_close");

  // The listeners hold a Ref and not a raw pointer: if the controller is gone by the time of a
  // click, get() gives null and the click does nothing.
  Ref<DontEnoughtCoins> target = window;
  videoButton->onClick.AddListener([target] {
    if (DontEnoughtCoins* w = target.get()) w->ShowAd();
  });
  shop->onClick.AddListener([target] {
    if (DontEnoughtCoins* w = target.get()) w->GoToShop();
  });
  close->onClick.AddListener([target] {
    if (DontEnoughtCoins* w = target.get()) w->Close();
  });
  AddCancelButton(shade, close);

  // With VideoRewardPayer::Scene no payer is added here, so the scene has to bring its own, or a
  // watched video would pay nothing.
  if (payer == VideoRewardPayer::Window) root->gameObject()->AddComponent<MenuVideoRewards>();
  shade->gameObject()->SetActive(false);
  return window;
}
