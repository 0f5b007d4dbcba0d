/*
 * Sells loot boxes and plays the flight of each bought box to the header. Content child i, the
 * index given to BuyLootBox and the price list entry share one number. A purchase is charged,
 * counted and saved before its flight starts. Two counts of boxes under way, inFlight_ for this
 * page and the shared HeaderUI::lootBoxesCountingIn, rise together at the purchase and fall on
 * arrival, or all at once when the page is disabled.
 */
#include "menus/shop_loot_boxes.h"

#include <algorithm>
#include <string>

#include "menus/dont_enought_coins.h"
#include "menus/header_ui.h"
#include "platform/core/child_at.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/shop_database.h"

namespace {}  // namespace

void ShopLootBoxes::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Shop_DB) Shop_DB = &Catalogues::Shared().Shop_DB;
}

void ShopLootBoxes::OnEnable() {
  Transform* content = ShopLootBoxesContent.get();
  // Without content bound_ stays false, so a later enable can still bind the buttons.
  if (!content || bound_) return;
  for (int i = 0; i < content->childCount(); ++i)
    if (auto* button = ChildComponent<Button>(content->GetChild(i), BOX_BUTTON))
      button->onClick.AddListener([this, i] { BuyLootBox(i); });
  bound_ = true;
}

void ShopLootBoxes::OnDisable() {
  if (Transform* content = ShopLootBoxesContent.get(); content && bound_)
    for (int i = 0; i < content->childCount(); ++i)
      if (auto* button = ChildComponent<Button>(content->GetChild(i), BOX_BUTTON))
        button->onClick.RemoveAllListeners();
  bound_ = false;
  // The flights go with the page's scene; their boxes are counted already.
  HeaderUI::lootBoxesCountingIn = std::max(0, HeaderUI::lootBoxesCountingIn - inFlight_);
  // Zeroed so that a second disable does not subtract the same boxes again. With 3 boxes counting
  // in and 2 of them from this page, the shared count is left at 1.
  inFlight_ = 0;
  HeaderUI::OnChangeLootBoxHeaderUI();
}

void ShopLootBoxes::Start() {
  ShowPrices();
}

void ShopLootBoxes::ShowPrices() {
  Transform* content = ShopLootBoxesContent.get();
  if (!content || !Shop_DB) return;
  for (int i = 0; i < content->childCount(); ++i) {
    const ShopLootBoxesItem* item = Shop_DB->Box(i);
    Transform* button = ChildAt(content->GetChild(i), BOX_BUTTON);
    Text* price = ChildComponent<Text>(button, BUTTON_PRICE);
    // A box without a price list entry or price text is skipped and keeps what it shows.
    if (!item || !price) continue;
    price->text = std::to_string(item->Price);
    if (auto* rt = dynamic_cast<RectTransform*>(price->transform()))
      rt->sizeDelta.x = price->preferredWidth();
  }
}

void ShopLootBoxes::BuyLootBox(int index) {
  const ShopLootBoxesItem* item = Shop_DB ? Shop_DB->Box(index) : nullptr;
  if (!item || !Game_DB) return;
  // A short balance leaves the record untouched; one equal to the price passes.
  if (Game_DB->diamonds < static_cast<float>(item->Price)) {
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow(DontEnoughtCoins::DIAMONDS);
    return;
  }
  Game_DB->MinusDisamonds(item->Price);
  // Any index but 0 and 1 counts as a large box; an index without a price list entry has already
  // returned above.
  if (index == 0)
    Game_DB->smallLootBoxCount += 1;
  else if (index == 1)
    Game_DB->mediumLootBoxCount += 1;
  else
    Game_DB->largeLootBoxCount += 1;
  // Paid and held in one save: the flight only shows it.
  GameDataManager::OnSaveData();
  // Both counts rise before the header refresh below, so the refresh runs with this box already
  // marked as under way.
  HeaderUI::lootBoxesCountingIn += 1;
  ++inFlight_;
  HeaderUI::OnChangeValueHeaderUI();
  HeaderUI::OnChangeLootBoxHeaderUI();
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, 0.2f);
  // Comes last because it may call Arrived at once, which takes back the counts raised above.
  AnimateLootBox(index);
}

void ShopLootBoxes::AnimateLootBox(int index) {
  SoundManager::PlaySound(SoundManager::Sound::lootBoxGet, 0.5f);
  Transform* parent = canvas.get();
  Transform* target = lootBoxTarget.get();
  Transform* picture = ChildAt(ChildAt(ShopLootBoxesContent.get(), index), BOX_PICTURE);
  Image* source = picture ? picture->gameObject()->GetComponent<Image>() : nullptr;
  // With no canvas, target or picture there is no flight, and the box arrives at once; otherwise
  // its counts would stay raised.
  if (!parent || !target || !source) {
    Arrived();
    return;
  }
  RectTransform* rt = CreateUIObject("Flying Loot Box", parent);
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeDelta = {FLYING_SIZE, FLYING_SIZE};
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->sprite = source->sprite;
  // The picture passes over the page and must not catch the taps meant for buttons below it.
  image->raycastTarget = false;
  rt->SetAsLastSibling();
  // The flying picture, its start and its target are synced before the position calls below use
  // them.
  rt->SyncChain();
  if (auto* from = dynamic_cast<RectTransform*>(picture)) from->SyncChain();
  if (auto* to = dynamic_cast<RectTransform*>(target)) to->SyncChain();
  rt->SetPosition(picture->position());
  // The callback runs after the flight, when page or picture may be gone, so it holds Refs and
  // tests both instead of keeping raw pointers.
  Ref<ShopLootBoxes> self = this;
  Ref<GameObject> flying = rt->gameObject();
  Tween::Move(rt->gameObject(), target->position(), FLIGHT_SECONDS)
      .SetEase(easeType)
      .OnComplete([self, flying] {
        if (GameObject* f = flying.get()) Destroy(f);
        if (ShopLootBoxes* page = self.get()) page->Arrived();
      });
}

void ShopLootBoxes::Arrived() {
  // After OnDisable has cleared the count, a late arrival changes nothing and makes no sound.
  if (inFlight_ <= 0) return;
  --inFlight_;
  // The count is shared through HeaderUI, so it is held at 0 or above here as well.
  HeaderUI::lootBoxesCountingIn = std::max(0, HeaderUI::lootBoxesCountingIn - 1);
  HeaderUI::OnChangeLootBoxHeaderUI();
  SoundManager::PlaySound(SoundManager::Sound::lootBoxAdd, 0.5f);
}
