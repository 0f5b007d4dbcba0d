/*
 * Builds the shop popup with a coin page and a loot box page of the same size in one frame, chosen
 * by two tabs. Three components on the root run it: Shop holds the window, tabs and pages, and
 * ShopCoins and ShopLootBoxes each receive the root of their page. The price list supplies amounts
 * and pictures while the cards are built, and a missing entry still yields a card. Object names
 * and child positions matter, since parts of the tree are reached through them.
 */
#include "content/shop_window.h"

#include <string>

#include "content/menu_kit.h"
#include "content/ui_kit.h"
#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "menus/shop.h"
#include "menus/shop_coins.h"
#include "menus/shop_loot_boxes.h"
#include "platform/core/game_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/catalogues.h"
#include "state/shop_database.h"

using namespace MenuKit;
using namespace UiKit;

namespace {

constexpr const char* TABLE = "shop";
constexpr Vector2 FRAME{1400, 740};
constexpr float FRAME_Y = -70;
constexpr Vector2 TAB{400, 110};
constexpr Vector2 CARD{390, 560};
constexpr float CARD_STEP = 430;
constexpr Vector2 BUY{300, 112};
constexpr Color SHADE{0.03f, 0.05f, 0.08f, 0.62f};
constexpr Color CARD_TINT{0.80f, 0.90f, 1, 1};

/// A tab on the frame's top edge: a grey face with the icon and caption, and over it (child 1)
/// the blue face it wears while its page shows.
Button* Tab(const char* name, RectTransform* shade, float x, const std::string& icon,
            const std::string& key) {
  // The tab's centre is at -70 + 370 + 55 - 22 = 333, so its lower edge is at 278 while the
  // frame's top is at 300. The tab thus reaches 22 into the frame, which is created later and
  // covers that strip.
  RectTransform* rt = Place(name, shade, CENTRE, {x, FRAME_Y + FRAME.y / 2 + TAB.y / 2 - 22}, TAB);
  Image* face = AddImage(rt, ButtonSprite("grey"), true);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  // Makes one set of icon and caption; it runs twice because the blue face covers the grey one and
  // needs its own copy on top.
  auto content = [&](Transform* parent, const char* childName) {
    RectTransform* holder = CreateUIObject(childName, parent);
    holder->StretchToParent();
    NoRaycast(AddImage(Place("Icon", holder, {0, 0.5f}, {26, 6}, {64, 64}), Icon(icon, 64), false));
    OutlinedLabel(Place("Caption", holder, {0, 0.5f}, {100, 6}, {TAB.x - 124, 64}), TABLE, key, 42);
    return holder;
  };
  // This holder must be made before the marker: it takes child 0, which leaves the marker as child
  // 1.
  content(rt, "Caption");
  RectTransform* marker = CreateUIObject("Selected", rt);
  marker->StretchToParent();
  NoRaycast(AddImage(marker, ButtonSprite("blue"), true));
  content(marker, "Face");
  // Each tab starts unselected, including the one whose page is visible after the build.
  marker->gameObject()->SetActive(false);
  return button;
}

/// A card of a page: a soft rounded plate at its place in the row of three.
RectTransform* Card(const std::string& name, Transform* page, int index) {
  // Indices 0, 1 and 2 give -430, 0 and 430. Cards 390 wide leave gaps of 40, and the outer edges
  // at 625 stay inside the frame's half width of 700. A fourth card would not fit.
  float x = (static_cast<float>(index) - 1) * CARD_STEP;
  RectTransform* card = Place("Card", page, CENTRE, {x, -10}, CARD);
  card->gameObject()->name = name;
  NoRaycast(AddImage(card, ButtonSprite("grey"), true, CARD_TINT));
  return card;
}

/// A green buy button whose child 0 is its price with the diamond mark on its left.
Button* BuyButton(const std::string& name, RectTransform* card) {
  RectTransform* rt = Place("Buy", card, BOTTOM, {0, 26}, BUY);
  rt->gameObject()->name = name;
  Image* face = AddImage(rt, ButtonSprite("green"), true);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  // The price box has to be the first child made on the button, as it is looked for at child 0.
  // The diamond hangs on the box and not on the button, so it moves with the price and does not
  // take a place among the button's children.
  RectTransform* priceBox = Place("Price", rt, CENTRE, {30, 4}, {120, 66});
  NumberText(priceBox, 52);
  RectTransform* mark = Place("Diamond", priceBox, {0, 0.5f}, {-8, 0}, {60, 60});
  // Moving the pivot to the right edge makes the offset count from there: the mark ends 8 to the
  // left of the price box and spans -68 to -8.
  mark->pivot = {1, 0.5f};
  NoRaycast(AddImage(mark, Icon("icon_diamond", 60), false));
  return button;
}

/// A number label with arguments on a table entry, set before it is first written.
void CountCaption(Transform* parent, const std::string& key, int value, int size, Color color) {
  Text* t = AddLabel(parent, "Label", size, color, true);
  t->wrapping = false;
  auto* localized = t->gameObject()->AddComponent<LocalizedLabel>();
  localized->label = t;
  // The argument is stored before Bind attaches the entry, so the count is there when the text is
  // first resolved.
  localized->entry.SetArgument(0, value);
  localized->Bind(TABLE, key);
}

/// The three coin packs: a pile of coins growing with the pack, the coins, the word and the
/// buy button; the last pack wears a ribbon.
void CoinsPage(RectTransform* page, ShopCoins* coins, const Shop_Database& shop) {
  for (int i = 0; i < SHOP_COIN_PACKS; ++i) {
    // Packs are numbered from 1 in the price list while the loop and the card places count from 0.
    // The item may be null, in which case the amount is left blank and the caption counts 0.
    const ShopCoinsItem* item = shop.Pack(i + 1);
    RectTransform* card = Card("Pack " + std::to_string(i + 1), page, i);
    RectTransform* pile = Place("Picture", card, TOP, {0, -40}, {300, 220});
    NoRaycast(AddImage(Place("Rays", pile, CENTRE, {0, 0}, {260, 260}),
                       Picture("ui/rays", {260, 260}), false));
    // One, two or three coins, the front one drawn last.
    static constexpr Vector2 COINS[3][3] = {
        {{0, 0}}, {{-40, -10}, {40, 10}}, {{-70, -20}, {70, -20}, {0, 18}}};
    // Pack i uses the first i + 1 places of its row, and the rest of the row is zero filled and
    // not read. The table has three rows, so a further pack needs one more.
    for (int c = 0; c <= i; ++c)
      NoRaycast(AddImage(Place("Coin", pile, CENTRE, COINS[i][c], {150, 150}),
                         Icon("icon_coin", 150), false));
    RectTransform* amount = Place("Amount", card, TOP, {0, -282}, {300, 90});
    // With the pivot moved to the centre, -282 marks the middle of the number and no longer its
    // top, so the box spans -237 to -327.
    amount->pivot = CENTRE;
    NumberText(amount, 76)->text = item ? std::to_string(item->Coins) : "";
    RectTransform* word = Place("Caption", card, TOP, {0, -350}, {340, 50});
    CountCaption(word, "coins_caption", item ? item->Coins : 0, 36, INK_SOFT);
    BuyButton("Buy Pack " + std::to_string(i + 1), card);
    if (i == SHOP_COIN_PACKS - 1) {
      // The positive offset lifts the ribbon 34 above the card's top edge.
      RectTransform* ribbon = Place("Best Value", card, TOP, {0, 34}, {380, 84});
      NoRaycast(AddImage(ribbon, Picture("ui/ribbon_red", {380, 84}), false));
      OutlinedLabel(Place("Caption", ribbon, CENTRE, {0, 8}, {290, 50}), TABLE, "best_value", 34);
    }
  }
  // The single cards and buttons are not stored, and no click listeners are added to them here;
  // the controller is handed just the page.
  coins->ShopCoinsContent = page;
}

/// The three boxes: the picture of the price list, the buy button and the box's name.
void LootBoxesPage(RectTransform* page, ShopLootBoxes* boxes, const Shop_Database& shop) {
  static constexpr const char* NAMES[SHOP_LOOT_BOXES] = {"box_small", "box_medium", "box_large"};
  for (int i = 0; i < SHOP_LOOT_BOXES; ++i) {
    // Boxes are looked up from 0, unlike the packs. A null entry falls back to the small box's
    // picture, while the name comes from the fixed list above and needs no entry.
    const ShopLootBoxesItem* item = shop.Box(i);
    RectTransform* card = Card("Box " + std::to_string(i), page, i);
    RectTransform* picture = Place("Picture", card, TOP, {0, -50}, {240, 240});
    NoRaycast(AddImage(picture, Icon(item ? item->sprite : "icon_box_small", 240), false));
    // The second value grows with the box (0.8, 1.0, 1.2), so no two boxes pulse alike.
    picture->gameObject()->AddComponent<Animator>()->runtimeAnimatorController =
        PulseForever(0.04f, 0.8f + 0.2f * static_cast<float>(i));
    BuyButton("Buy Box " + std::to_string(i), card);
    Label(Place("Name", card, TOP, {0, -316}, {350, 70}), TABLE, NAMES[i], 44, INK);
  }
  boxes->ShopLootBoxesContent = page;
}

}  // namespace

Shop* BuildShopWindow(RectTransform* root, HeaderUI* header) {
  const Shop_Database& prices = Catalogues::Shared().Shop_DB;
  RectTransform* shade = ModalShade("Shop Window", root, SHADE);

  auto* shop = root->gameObject()->AddComponent<Shop>();
  auto* coins = root->gameObject()->AddComponent<ShopCoins>();
  auto* boxes = root->gameObject()->AddComponent<ShopLootBoxes>();
  shop->uiShopWindow = shade->gameObject();
  shop->shopCoins = coins;
  shop->buttonCoins = Tab("Shop Tab Coins", shade, -220, "icon_coin", "tab_coins");
  shop->buttonLootBoxes =
      Tab("Shop Tab Loot Boxes", shade, 220, "icon_box_large", "tab_loot_boxes");

  RectTransform* frame = Place("Window", shade, CENTRE, {0, FRAME_Y}, FRAME);
  NoRaycast(AddImage(frame, Panel(), true));
  shop->imageWindowShop = frame;

  RectTransform* coinsPage = Place("Coins Page", frame, CENTRE, {0, 0}, FRAME);
  RectTransform* boxesPage = Place("Loot Boxes Page", frame, CENTRE, {0, 0}, FRAME);
  CoinsPage(coinsPage, coins, prices);
  LootBoxesPage(boxesPage, boxes, prices);
  shop->uiShopCoins = coinsPage->gameObject();
  shop->uiShopLootBoxes = boxesPage->gameObject();
  // The coin page stays active as the starting page; the two pages fill the same area, so one of
  // them has to be hidden.
  boxesPage->gameObject()->SetActive(false);

  boxes->canvas = root;
  // Without a header, or with one that lacks the loot box button, lootBoxTarget keeps its default
  // value.
  if (header && header->buttonOpenLootBox)
    boxes->lootBoxTarget = header->buttonOpenLootBox->transform();

  Button* close = IconButton("Shop Close", frame, TOP_RIGHT, {30, 30}, 100, "grey", "icon_close");
  Ref<Shop> target = shop;
  close->onClick.AddListener([target] {
    if (Shop* s = target.get()) s->Close();
  });
  AddCancelButton(shade, close);
  // The first pack is where the keyboard starts.
  if (Transform* buy = coinsPage->Find("Pack 1/Buy Pack 1"))
    if (auto* b = buy->gameObject()->GetComponent<Button>()) b->defaultFocus = true;

  // As the header's way in, this component sits on the shade and points to the Shop on the root;
  // with a null header the returned Shop is the caller's handle on the window.
  auto* face = shade->gameObject()->AddComponent<ShopMenuWindow>();
  face->shop = shop;
  if (header) header->shop = face;
  shade->gameObject()->SetActive(false);
  return shop;
}
