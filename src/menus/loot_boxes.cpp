/*
 * Opens one loot box at a time: the draw is credited first, then timed routines play the show
 * around it. OpenLootBoxWindow draws and lays out the slots, Show waits for the box animation and
 * calls OpenLootBox, and that starts the flights plus one routine ending in CloseLootBoxWindow.
 * Routines carry the value show_ had when they began and quit after a wait if it has changed, so
 * raising show_ cancels them together. HeaderUI's static counting-in totals link the flights to
 * the header, and closing or disabling must give back whatever is still held.
 */
#include "menus/loot_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "menus/booster.h"
#include "menus/header_ui.h"
#include "menus/localized_label.h"
#include "menus/scroll_tanks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/audio_manager.h"
#include "sound/sound_manager.h"
#include "state/booster_database.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/loot_table.h"
#include "state/record_assets.h"
#include "state/tank_data.h"

namespace {

using Kind = LootRandom::LootItemTables;

// Children of a card's contents.
constexpr int CONTENT_ICON = 0;
constexpr int CONTENT_LABEL = 2;
// The table of the tanks' names.
constexpr const char* TANK_NAMES = "catalogue";

// Null when the object is null or has too few children, so callers can treat a missing icon or
// label as absent. Only the upper bound is tested: index must not be negative.
GameObject* Child(GameObject* go, int index) {
  if (!go) return nullptr;
  Transform* t = go->transform();
  return index < t->childCount() ? t->GetChild(index)->gameObject() : nullptr;
}

void SetShown(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

// Entries whose object is already gone are skipped, such as coins that destroyed themselves on
// landing.
void DestroyAll(std::vector<Ref<GameObject>>& objects) {
  for (const Ref<GameObject>& ref : objects)
    if (GameObject* go = ref.get()) Destroy(go);
  objects.clear();
}

/// Puts a fresh copy at a world point. An interface element is synced first, so that its
/// anchored position follows the move instead of pulling it back to the template's place.
void PlaceAt(GameObject* go, Vector3 world) {
  auto* rt = dynamic_cast<RectTransform*>(go->transform());
  if (rt) rt->SyncChain();
  go->transform()->SetPosition(world);
  go->transform()->SetLocalScale({1, 1, 1});
  if (rt) rt->SyncChain();
}

// The fallback serves a null object and one whose transform is not a RectTransform.
Vector2 SizeOf(const GameObject* go, Vector2 fallback) {
  const auto* rt = go ? dynamic_cast<const RectTransform*>(go->transform()) : nullptr;
  return rt ? rt->sizeDelta : fallback;
}

}  // namespace

/// One count-up of this box's coins or diamonds into the header.
struct LootBoxes::Counting {
  // Selects the held-back amount, header total, icon and sounds: diamonds when true, coins when
  // false.
  bool diamonds = false;
  // The full credited sum, which can be larger than the number of copies that fly.
  int amount = 0;
  // Set by the first landing, so the other copies sharing this object do not start a second count.
  bool started = false;
};

// Adds up the waits the routines make one by one. Three cards give 3 x 0.7 + 2.5 = 4.6 s; with a
// tank, 2.1 + 1.5 + 0.04 + 2 + 0.8 = 6.44 s. GetNewTank steps through the tank waits itself, so a
// wait added there must be added here too.
float LootBoxes::CloseAfterCards(int cards, bool tank) {
  float perCards = static_cast<float>(cards) * SECONDS_PER_CARD;
  if (!tank) return perCards + CLOSE_REST;
  return perCards + TANK_REST + TANK_SHOW_AFTER + RAYS_HOLD + TANK_CLOSE_AFTER_SHRINK;
}

// Fills in only the pointers still null, so records set before Awake are kept. The player record
// comes from GlobalManager when it has one, otherwise from RecordAssets.
void LootBoxes::Awake() {
  if (!Game_DB) {
    GlobalManager* global = GlobalManager::Instance.get();
    Game_DB = global && global->Game_DB ? global->Game_DB : &RecordAssets::Game();
  }
  if (!Tank_DB) Tank_DB = &Catalogues::Shared().Tank_DB;
  if (!Booster_DB) Booster_DB = &Catalogues::Shared().Booster_DB;
  if (!lootTable) lootTable = &Catalogues::Shared().Loot_DB;
  lootRandom = LootRandom(Game_DB, Tank_DB, Booster_DB);
}

void LootBoxes::OnEnable() {
  OnOpenLootBoxesWindow.Add(this, &LootBoxes::OpenLootBoxWindow);
}

// Unsubscribes before Abandon, so no new box can be asked for once the pending ones have been
// handed back.
void LootBoxes::OnDisable() {
  OnOpenLootBoxesWindow.Remove(this);
  Abandon();
}

void LootBoxes::OpenLootBoxWindow(int index) {
  if (open_) {
    // The box is taken already; it shows once this one closes.
    pending_.push_back(index);
    return;
  }
  // Set before anything else, so a request raised by one of the calls below is queued instead of
  // starting a second show.
  open_ = true;
  int show = ++show_;
  HeaderUI::OnHeaderButtonsDesactive();
  if (GlobalManager* global = GlobalManager::Instance.get()) global->isLootBoxWindowOpened = true;
  AudioManager::OnMuteMusic();
  SoundManager::PlaySound(SoundManager::Sound::openLootBox, 1);
  SetShown(panel, true);
  if (Transform* bar = headerBar.get()) {
    // Read before the move to the end, because CloseLootBoxWindow needs the old index to put the
    // bar back.
    headerIndex_ = bar->GetSiblingIndex();
    bar->SetAsLastSibling();
  }
  SetShown(fon, true);
  SetShown(lootsPanel, true);
  SetShown(blackFon, false);
  SetShown(rays, false);
  if (Animator* flash = flashAnimation.get()) flash->gameObject()->SetActive(false);

  // Everything is credited and saved here; the header holds the coins and diamonds back and
  // counts them in as they land.
  lootRandom.Game_DB = Game_DB;
  // Copied again at each opening, so a database pointer changed after Awake is used for this draw.
  lootRandom.Tank_DB = Tank_DB;
  lootRandom.Booster_DB = Booster_DB;
  itemsCount = lootRandom.RandomOpenLootBox(index);
  const LootRandom::Credited& credited = lootRandom.credited;
  coinsCount = credited.coinsCount;
  diamondsCount = credited.diamondsCount;
  coinsHeldBack_ = static_cast<float>(coinsCount);
  diamondsHeldBack_ = static_cast<float>(diamondsCount);
  // Added to the shared totals, not assigned, so an amount already counting in from elsewhere is
  // kept. The members remember this box's own share for ReleaseCountingIn.
  HeaderUI::coinsCountingIn += coinsHeldBack_;
  HeaderUI::diamondsCountingIn += diamondsHeldBack_;
  // Both shares are in place before this refresh, so the header draws the balance without the
  // box's coins and diamonds.
  HeaderUI::OnChangeValueHeaderUI();
  coinFlightStarted_ = diamondFlightStarted_ = false;

  int size = lootRandom.lootBoxIndex;
  // The cast turns a negative size into a huge one, so a single comparison rejects both ends of
  // the range.
  if (LocalizedLabel* title = boxTitle.get();
      title && static_cast<std::size_t>(size) < boxTitleKeys.size())
    title->Bind(boxTitleTable, boxTitleKeys[static_cast<std::size_t>(size)]);
  if (Animator* box = lootBoxAnimation.get()) {
    if (auto* image = box->GetComponent<Image>();
        image && static_cast<std::size_t>(size) < lootBoxSprites.size())
      image->sprite = lootBoxSprites[static_cast<std::size_t>(size)];
  }
  if (RectTransform* row = contentsItems.get()) {
    for (int i = 0; i < itemsCount; ++i) {
      GameObject* slot =
          slotTemplate ? Instantiate(slotTemplate, row) : CreateUIObject("Slot", row)->gameObject();
      if (auto* rt = dynamic_cast<RectTransform*>(slot->transform())) {
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        float middle = static_cast<float>(itemsCount - 1) / 2;
        // Centres the row on its parent: three items at spacing 290 sit at -290, 0 and 290, two
        // items at -145 and 145.
        rt->anchoredPosition = {(static_cast<float>(i) - middle) * slotSpacing, 0};
        rt->SyncChain();
      }
      slots_.push_back(slot);
    }
  }
  if (Animator* box = lootBoxAnimation.get()) {
    box->gameObject()->SetActive(true);
    box->SetTrigger("Move");
  }
  newTank = false;
  StartRoutine(Show(show));
}

// Each wait is followed by the show check, since the window may have closed or another box opened
// meanwhile. OpenLootBox therefore runs 0.7 + 1.23 + 0.1 = 2.03 s after the opening.
Routine LootBoxes::Show(int show) {
  co_await WaitForSeconds(MOVE_SECONDS);
  if (show != show_) co_return;
  if (Animator* box = lootBoxAnimation.get()) box->SetTrigger("Shake");
  co_await WaitForSeconds(SHAKE_SECONDS);
  if (show != show_) co_return;
  if (Animator* flash = flashAnimation.get()) {
    flash->gameObject()->SetActive(true);
    flash->SetTrigger("Flash");
  }
  if (Animator* box = lootBoxAnimation.get()) box->gameObject()->SetActive(false);
  co_await WaitForSeconds(FLASH_SECONDS);
  if (show != show_) co_return;
  OpenLootBox();
}

// Falls back from the slot to the box and then to this component, so a flight has an end point
// even when the row was not built.
Vector3 LootBoxes::SlotPosition(int slot) const {
  if (slot >= 0 && static_cast<std::size_t>(slot) < slots_.size())
    if (GameObject* go = slots_[static_cast<std::size_t>(slot)].get())
      return go->transform()->position();
  if (Animator* box = lootBoxAnimation.get()) return box->transform()->position();
  return transform()->position();
}

void LootBoxes::OpenLootBox() {
  int show = show_;
  // May start before the cards exist: FlyCards waits CARD_GAP first, and the loop below fills
  // itemQueue within this call.
  StartRoutine(FlyCards(show));
  const auto& kinds = LootRandom::_lootTables;
  Vector3 start = lootBoxAnimation ? lootBoxAnimation->transform()->position() : Vector3{};
  GameObject* layer = lootsPanel.get();
  bool tankChanged = false;
  // The drawn kinds and itemsCount both limit the loop, and i is also the slot number and the
  // index FillCard uses in the drawn lists.
  for (std::size_t i = 0; i < kinds.size() && static_cast<int>(i) < itemsCount; ++i) {
    if (!layer) break;
    GameObject* card = cardTemplate ? Instantiate(cardTemplate, start, 0, layer->transform())
                                    : CreateUIObject("Card", layer->transform())->gameObject();
    PlaceAt(card, start);
    int kind = static_cast<int>(kinds[i]);
    const Template* contents = nullptr;
    if (lootTable && static_cast<std::size_t>(kind) < lootTable->lootItems.size())
      contents = Templates::Find(lootTable->lootItems[static_cast<std::size_t>(kind)].lootObject);
    if (contents) FillCard(Instantiate(contents, card->transform()), static_cast<int>(i));
    if (kinds[i] == Kind::UpgradeTank) tankChanged = true;
    // Besides the refresh, a tank sets newTank, which picks the presentation over the plain close
    // below.
    if (kinds[i] == Kind::Tank) {
      tankChanged = true;
      newTank = true;
    }
    card->SetActive(true);
    cards_.push_back(card);
    itemQueue.push_back(card);
  }
  const LootRandom::Credited& credited = lootRandom.credited;
  // Raised once after the loop, however many cards concern tanks.
  if (tankChanged || credited.tankUpgraded || credited.newTank >= 0) ScrollTanks::OnTankChanged();
  if (credited.firstBoosterWon) Booster::OnUpdateBoosterCells();

  // The first card is drawn on top of the stack; the slot row stays beneath the cards.
  int first = contentsItems ? 1 : 0;
  // With three cards and the slot row at index 0, cards 0, 1 and 2 go to indices 3, 2 and 1.
  // FlyCard takes them in the order 0, 1, 2, so the top card leaves first.
  for (std::size_t i = 0; i < cards_.size(); ++i)
    if (GameObject* c = cards_[i].get())
      c->transform()->SetSiblingIndex(first + static_cast<int>(cards_.size() - 1 - i));
  if (Animator* flash = flashAnimation.get()) flash->transform()->SetAsLastSibling();

  float after = CloseAfterCards(itemsCount, false);
  if (newTank) {
    // GetNewTank closes the window itself, so just one of the two routines is started. For three
    // cards it begins after 2.1 + 1.5 = 3.6 s.
    StartRoutine(GetNewTank(show, static_cast<float>(itemsCount) * SECONDS_PER_CARD + TANK_REST));
  } else {
    StartRoutine(CloseAfter(show, after));
  }
}

// Fills one card from entry index of the drawn lists; the index must be valid in both, as it is
// not checked here. An icon or label the contents lack is skipped, but the coin and diamond
// flights start regardless.
void LootBoxes::FillCard(GameObject* contents, int index) {
  const std::string& text = LootRandom::_loots[static_cast<std::size_t>(index)];
  Kind kind = LootRandom::_lootTables[static_cast<std::size_t>(index)];
  GameObject* iconObject = Child(contents, CONTENT_ICON);
  GameObject* labelObject = Child(contents, CONTENT_LABEL);
  Image* icon = iconObject ? iconObject->GetComponent<Image>() : nullptr;
  Text* label = labelObject ? labelObject->GetComponentInChildren<Text>(true) : nullptr;
  LootRandom::Payload payload = LootRandom::Decode(text);
  // Binds the name through a LocalizedLabel, added on first need. A tank number outside the
  // catalogue leaves the text as it was.
  auto tankName = [&](int tank) {
    if (!label || !Tank_DB || tank < 0 ||
        static_cast<std::size_t>(tank) >= Tank_DB->tankDataItems.size())
      return;
    auto* localized = label->gameObject()->GetComponent<LocalizedLabel>();
    if (!localized) localized = label->gameObject()->AddComponent<LocalizedLabel>();
    localized->label = label;
    localized->Bind(TANK_NAMES,
                    Tank_DB->tankDataItems[static_cast<std::size_t>(tank)].localizeTankName);
  };
  switch (kind) {
    case Kind::Coins: {
      Vector3 slot = SlotPosition(index);
      // Shows the box's total, the same amount the header later counts in, not the decoded
      // payload.
      if (label) label->text = std::to_string(coinsCount);
      float delay =
          static_cast<float>(itemsCount) * CARD_GAP + (diamondFlightStarted_ ? 1.2f : 0.5f);
      // Whichever of coins and diamonds is filled second sees the other's flag and waits 1.2 s
      // instead of 0.5 s. With three cards the first flight starts at 3 x 0.5 + 0.5 = 2.0 s and
      // the second at 2.7 s.
      coinFlightStarted_ = true;
      // The cap limits the flying copies only: 400 coins send 250 copies, and the header still
      // counts in 400.
      StartRoutine(WaitCoinAnimate(show_, slot, std::min(coinsCount, maxCoins), delay, false));
      break;
    }
    case Kind::Diamonds: {
      Vector3 slot = SlotPosition(index);
      if (label) label->text = std::to_string(diamondsCount);
      float delay = static_cast<float>(itemsCount) * CARD_GAP + (coinFlightStarted_ ? 1.2f : 0.5f);
      diamondFlightStarted_ = true;
      StartRoutine(WaitCoinAnimate(show_, slot, std::min(diamondsCount, maxDiamonds), delay, true));
      break;
    }
    case Kind::UpgradeTank:
      Log::Info(payload.tank, " UPGRADE Tank ");
      tankName(payload.tank);
      // Parts count from 1 here, so part 3 takes sprite 2; zero or a part past the list keeps the
      // template's icon.
      if (icon && payload.part >= 1 &&
          static_cast<std::size_t>(payload.part) <= upgradeTankSprites.size())
        icon->sprite = upgradeTankSprites[static_cast<std::size_t>(payload.part - 1)];
      break;
    case Kind::Booster:
    case Kind::UpgradeBooster:
      tankName(payload.tank);
      // For boosters, part is a zero-based index into boosterItems, unlike the one-based tank part
      // above.
      if (icon && Booster_DB && iconPicture && payload.part >= 0 &&
          static_cast<std::size_t>(payload.part) < Booster_DB->boosterItems.size())
        icon->sprite =
            iconPicture(Booster_DB->boosterItems[static_cast<std::size_t>(payload.part)].image,
                        SizeOf(iconObject, {150, 150}));
      break;
    case Kind::Tank: {
      int tank = payload.tank;
      tankName(tank);
      if (drawTankIcon && iconObject)
        if (auto* box = dynamic_cast<RectTransform*>(iconObject->transform()))
          drawTankIcon(box, tank);
      // One model is kept per box, so a further tank card replaces the earlier model. It stays
      // inactive until GetNewTank shows it.
      if (GameObject* old = newTankObject.get()) Destroy(old);
      if (buildNewTank && panel) {
        GameObject* model = buildNewTank(panel->transform(), tank);
        if (model) {
          model->SetActive(false);
          // Above the backdrop and the rays.
          if (GameObject* r = rays.get())
            model->transform()->SetSiblingIndex(r->transform()->GetSiblingIndex() + 1);
          newTankObject = model;
        }
      }
      break;
    }
  }
}

// Sends card i to slot i, the last one leaving at itemsCount x 0.5 s: 1.5 s for three cards.
Routine LootBoxes::FlyCards(int show) {
  for (int i = 0; i < itemsCount; ++i) {
    co_await WaitForSeconds(CARD_GAP);
    if (show != show_) co_return;
    FlyCard(i);
  }
}

// Takes the front card of the queue; once landed it rejoins at the back, behind those still
// waiting. An empty queue or a destroyed card makes the call do nothing.
void LootBoxes::FlyCard(int slot) {
  if (itemQueue.empty()) return;
  Ref<GameObject> card = itemQueue.front();
  itemQueue.pop_front();
  GameObject* go = card.get();
  if (!go) return;
  go->SetActive(true);
  // The callback holds a Ref, not this, because the component may be gone when the flight ends.
  Ref<LootBoxes> self = this;
  Tween::Move(go, SlotPosition(slot), Random::Float(0.5f, 0.7f))
      .SetEase(easeType)
      .OnComplete([self, card] {
        if (LootBoxes* w = self.get(); w && card) w->itemQueue.push_back(card);
      });
  SoundManager::PlaySound(SoundManager::Sound::moveLootCard, 1);
}

Routine LootBoxes::WaitCoinAnimate(int show, Vector3 position, int count, float delay,
                                   bool diamonds) {
  auto counting = std::make_shared<Counting>();
  counting->diamonds = diamonds;
  // Copied before the wait, since closing the window sets coinsCount and diamondsCount to zero.
  counting->amount = diamonds ? diamondsCount : coinsCount;
  co_await WaitForSeconds(delay);
  if (show != show_) co_return;
  SoundManager::PlaySound(
      diamonds ? SoundManager::Sound::diamondsGet : SoundManager::Sound::coinsGet, 0.5f);
  const Template* icon = diamonds ? diamondTemplate : coinTemplate;
  Transform* target = (diamonds ? diamondTarget : coinTarget).get();
  GameObject* root = panel.get();
  if (!icon || !target || !root || count <= 0) {
    // With nothing to fly, no landing would start the count, so it starts here and the held-back
    // amount still reaches the header.
    StartCount(counting);
    co_return;
  }
  int clinks = count;
  Ref<LootBoxes> self = this;
  for (int i = 0; i < count; ++i) {
    Vector3 at = position + Vector3{Random::Float(-animSpread.x, animSpread.x),
                                    Random::Float(-animSpread.y, animSpread.y), 0};
    GameObject* copy = Instantiate(icon, at, 0, root->transform());
    PlaceAt(copy, at);
    copy->transform()->SetAsLastSibling();
    copy->SetActive(true);
    Ref<GameObject> flying = copy;
    // Remembered so that closing can destroy copies still in the air.
    flying_.push_back(flying);
    Tween::Move(copy, target->position(), Random::Float(minAnimDuration, maxAnimDuration))
        .SetEase(diamonds ? diamondsEaseType : coinsEaseType)
        .OnComplete([self, flying, counting, show, clinks] {
          // The copy is destroyed before the show check, so it goes even if its show has ended.
          if (GameObject* f = flying.get()) Destroy(f);
          LootBoxes* w = self.get();
          if (!w || show != w->show_ || counting->started) return;
          w->StartCount(counting);
          if (counting->diamonds) w->StartRoutine(w->DiamondClinks(show, clinks));
        });
  }
}

void LootBoxes::StartCount(const std::shared_ptr<Counting>& counting) {
  if (counting->started) return;
  counting->started = true;
  StartRoutine(Count(show_, counting));
}

// Moves the amount from held back to shown in equal steps: 100 coins take 30 steps of about 3.33,
// 7 coins take 7 steps of 1, each run lasting 0.5 s. An amount of zero makes no step.
Routine LootBoxes::Count(int show, std::shared_ptr<Counting> counting) {
  int steps = std::min(counting->amount, COUNT_STEPS);
  float& heldBack = counting->diamonds ? diamondsHeldBack_ : coinsHeldBack_;
  float& shared = counting->diamonds ? HeaderUI::diamondsCountingIn : HeaderUI::coinsCountingIn;
  float step = steps > 0 ? static_cast<float>(counting->amount) / static_cast<float>(steps) : 0;
  for (int i = 0; i < steps; ++i) {
    // Checked before the totals are touched: after a close they may already hold the next box's
    // share, which this count must not take.
    if (show != show_) co_return;
    // The last step takes what is left, so the header ends on the record's balance.
    float part = i + 1 < steps ? std::min(step, heldBack) : heldBack;
    heldBack -= part;
    shared -= part;
    // Clears the rounding remainder that repeated float subtraction can leave.
    if (std::abs(shared) < 0.001f) shared = 0;
    HeaderUI::OnChangeValueHeaderUI();
    co_await WaitForSeconds(COUNT_SECONDS / static_cast<float>(steps));
  }
}

Routine LootBoxes::DiamondClinks(int show, int clinks) {
  for (int i = 0; i < clinks; ++i) {
    if (show != show_) co_return;
    SoundManager::PlaySound(SoundManager::Sound::diamondsAdd, 0.5f);
    co_await WaitForSeconds(DIAMOND_CLINK_GAP);
  }
}

Routine LootBoxes::GetNewTank(int show, float delay) {
  co_await WaitForSeconds(delay);
  if (show != show_) co_return;
  if (Animator* flash = flashAnimation.get()) {
    flash->gameObject()->SetActive(true);
    flash->SetTrigger("Flash");
  }
  SoundManager::PlaySound(SoundManager::Sound::claimPresents, 1);
  co_await WaitForSeconds(TANK_SHOW_AFTER);
  if (show != show_) co_return;
  // The tank and its backdrop replace the box view 0.04 s after the flash is triggered.
  SetShown(newTankObject, true);
  SetShown(fon, false);
  SetShown(lootsPanel, false);
  SetShown(blackFon, true);
  SetShown(rays, true);
  if (GameObject* r = rays.get()) r->transform()->SetLocalScale({RAYS_SCALE, RAYS_SCALE, 1});
  co_await WaitForSeconds(RAYS_HOLD);
  if (show != show_) co_return;
  if (GameObject* r = rays.get()) Tween::Scale(r, {0, 0, 1}, RAYS_SHRINK);
  // The close comes 0.8 s into a 1 s shrink, so the rays' tween is still running when
  // CloseLootBoxWindow kills it.
  co_await WaitForSeconds(TANK_CLOSE_AFTER_SHRINK);
  if (show != show_) co_return;
  CloseLootBoxWindow();
}

Routine LootBoxes::CloseAfter(int show, float delay) {
  co_await WaitForSeconds(delay);
  if (show != show_) co_return;
  CloseLootBoxWindow();
}

// Takes off only what this box still holds: if 40 of 100 coins were counted in, 60 leave the
// shared total. The members are then zero, so a second call changes nothing.
void LootBoxes::ReleaseCountingIn() {
  HeaderUI::coinsCountingIn = std::max(0.0f, HeaderUI::coinsCountingIn - coinsHeldBack_);
  HeaderUI::diamondsCountingIn = std::max(0.0f, HeaderUI::diamondsCountingIn - diamondsHeldBack_);
  coinsHeldBack_ = diamondsHeldBack_ = 0;
}

void LootBoxes::CloseLootBoxWindow() {
  // Keeps a repeated close from raising the header and music events again; each opening is matched
  // by one close or Abandon.
  if (!open_) return;
  open_ = false;
  // Ends this show's routines before the objects they use are destroyed.
  ++show_;
  HeaderUI::OnHeaderButtonsActive();
  if (GlobalManager* global = GlobalManager::Instance.get()) global->isLootBoxWindowOpened = false;
  AudioManager::OnMuteMusic();
  SetShown(panel, false);
  if (Transform* bar = headerBar.get(); bar && headerIndex_ >= 0)
    bar->SetSiblingIndex(headerIndex_);
  headerIndex_ = -1;
  coinFlightStarted_ = diamondFlightStarted_ = false;
  // The drawn lists are static and would otherwise outlive this window.
  LootRandom::ClearDrawn();
  // A count that has not finished shows the record's balance at once.
  ReleaseCountingIn();
  HeaderUI::OnChangeValueHeaderUI();
  itemQueue.clear();
  DestroyAll(cards_);
  DestroyAll(slots_);
  DestroyAll(flying_);
  if (GameObject* model = newTankObject.get()) Destroy(model);
  newTankObject.reset();
  if (GameObject* r = rays.get()) {
    // Killed before the scale is reset, or the unfinished shrink would go on and overwrite it.
    Tween::Kill(r);
    r->transform()->SetLocalScale({1, 1, 1});
  }
  newTank = false;
  itemsCount = coinsCount = diamondsCount = 0;
  GameDataManager::OnSaveData();
  if (GlobalManager* global = GlobalManager::Instance.get()) global->CheckForOpenedWindows();
  if (!pending_.empty()) {
    // Done last, when open_ is false and the lists are empty, since OpenLootBoxWindow would
    // otherwise queue the box again. Boxes show in the order they were asked for.
    int next = pending_.front();
    pending_.erase(pending_.begin());
    OpenLootBoxWindow(next);
  }
}

void LootBoxes::Abandon() {
  // The scene goes mid-show: the record holds the box shown already; boxes still waiting for
  // their show go back to the counts.
  if (!pending_.empty() && Game_DB) {
    // Pending sizes 2, 0 and 0 add one large and two small boxes. They were taken from the counts
    // but not yet drawn, so the counts are all there is to restore.
    for (int size : pending_) {
      int& count = size >= 2   ? Game_DB->largeLootBoxCount
                   : size == 1 ? Game_DB->mediumLootBoxCount
                               : Game_DB->smallLootBoxCount;
      ++count;
    }
    GameDataManager::OnSaveData();
  }
  pending_.clear();
  if (!open_) return;
  open_ = false;
  // Any routine that still resumes finds its number out of date and stops.
  ++show_;
  if (GlobalManager* global = GlobalManager::Instance.get()) global->isLootBoxWindowOpened = false;
  AudioManager::OnMuteMusic();
  LootRandom::ClearDrawn();
  // The header totals are static, so a share left in them would be held back in the next scene
  // too.
  ReleaseCountingIn();
  itemQueue.clear();
  cards_.clear();
  slots_.clear();
  flying_.clear();
}
