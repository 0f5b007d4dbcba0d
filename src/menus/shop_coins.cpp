/*
 * Writes the coin packs' labels and carries out their purchase. Content child i is pack i + 1, and
 * that number finds the same price list entry for the labels and for the sale. Awake picks the
 * databases, OnEnable binds the buttons, and Start or the shop's page switch writes the labels. A
 * sale changes the player record first, then refreshes the header and saves.
 */
#include "menus/shop_coins.h"

#include <cmath>
#include <string>

#include "menus/header_ui.h"
#include "platform/core/child_at.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/shop_database.h"

namespace {

void WriteFitted(Text* text, const std::string& value) {
  if (!text) return;
  text->text = value;
  // The width is read after the text is set, since it depends on the new text.
  if (auto* rt = dynamic_cast<RectTransform*>(text->transform()))
    rt->sizeDelta.x = text->preferredWidth();
}

}  // namespace

void ShopCoins::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Shop_DB) Shop_DB = &Catalogues::Shared().Shop_DB;
}

void ShopCoins::OnEnable() {
  Transform* content = ShopCoinsContent.get();
  // The bound_ flag keeps a second enable from adding each listener twice, which would buy two
  // packs per click.
  if (!content || bound_) return;
  for (int i = 0; i < content->childCount(); ++i) {
    if (auto* button = ChildComponent<Button>(content->GetChild(i), PACK_BUTTON)) {
      // Captured by value, so each button keeps its own number: child 0 buys pack 1.
      int pack = i + 1;
      button->onClick.AddListener([this, pack] { BuyCoins(pack); });
    }
  }
  bound_ = true;
}

void ShopCoins::OnDisable() {
  Transform* content = ShopCoinsContent.get();
  if (!content || !bound_) return;
  for (int i = 0; i < content->childCount(); ++i)
    if (auto* button = ChildComponent<Button>(content->GetChild(i), PACK_BUTTON))
      button->onClick.RemoveAllListeners();
  bound_ = false;
}

void ShopCoins::Start() {
  ShowPackAmounts();
}

void ShopCoins::ShowPackAmounts() {
  Transform* content = ShopCoinsContent.get();
  if (!content || !Shop_DB) return;
  for (int i = 0; i < content->childCount(); ++i) {
    Transform* pack = content->GetChild(i);
    const ShopCoinsItem* item = Shop_DB->Pack(i + 1);
    if (auto* button = ChildComponent<Button>(pack, PACK_BUTTON)) {
      // A pack without a price list entry gets a dead button and keeps its old labels.
      button->interactable = item != nullptr;
      if (item)
        WriteFitted(ChildComponent<Text>(button->transform(), BUTTON_PRICE),
                    std::to_string(item->Diamonds));
    }
    if (item) WriteFitted(ChildComponent<Text>(pack, PACK_AMOUNT), std::to_string(item->Coins));
  }
}

void ShopCoins::BuyCoins(int pack) {
  const ShopCoinsItem* item = Shop_DB ? Shop_DB->Pack(pack) : nullptr;
  if (!item || !Game_DB) return;
  // A balance equal to the price is enough.
  if (Game_DB->diamonds < static_cast<float>(item->Diamonds)) return;
  // The sum is rounded to a whole number: 20.4 coins plus 100 become 120.
  Game_DB->coins = std::rint(Game_DB->coins + static_cast<float>(item->Coins));
  Game_DB->MinusDisamonds(item->Diamonds);
  HeaderUI::OnChangeValueHeaderUI();
  // Saved after both changes, so the coins and the charge are stored together.
  GameDataManager::OnSaveData();
  SoundManager::PlaySound(SoundManager::Sound::purchaseDone, 1);
}
