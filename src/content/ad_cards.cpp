/*
 * Shows the game's own adverts: a full-screen card with a countdown, and a banner strip.
 * ShowFullScreen builds the card's canvas and hands the caller's callback to an AdCard, which
 * stops game time, counts down in real time and then reveals the close button. The card reports
 * once, from Close or, if it is destroyed some other way, from OnDestroy, and both restore the
 * time scale. File-level references to the open card and the banner keep a second one from being
 * built.
 */
#include "content/ad_cards.h"

#include <cmath>
#include <string>

#include "content/menu_kit.h"
#include "content/tank_art.h"
#include "content/tank_roster_view.h"
#include "content/ui_kit.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/device/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/cancel_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"

using namespace MenuKit;
using UiKit::AddImage;
using UiKit::INK;
using UiKit::INK_SOFT;
using UiKit::ModalShade;
using UiKit::Place;

namespace {
constexpr const char* TABLE = "ads";
constexpr Color SHADE{0.04f, 0.06f, 0.09f, 0.94f};
constexpr Color BADGE{0.10f, 0.13f, 0.18f, 0.85f};
constexpr Color STRIP{0.13f, 0.17f, 0.24f, 1};
constexpr Vector2 CARD{1500, 950};
constexpr Vector2 PICTURE{1420, 480};
// Higher than the banner's order, so a full-screen card lies over the strip.
constexpr int CARD_ORDER = 500;
constexpr int BANNER_ORDER = 400;
// Sizes both the icon and the name tables below, and is the cycle length for turns; a new
// promotion needs a row in each table and its own title and line texts.
constexpr int PROMOTIONS = 4;
constexpr Color REWARD_GREEN{0.16f, 0.55f, 0.22f, 1};
// The lane the tank drives along, above the picture's lower edge, on the nearest hill.
constexpr float DRIVE_HEIGHT = 50;
// Canvas units per banner pixel: the strip is as wide on the reference canvas as a 320-pixel
// banner is on a phone held sideways.
constexpr float BANNER_SCALE = 2;
// Windows narrower than this (width over height) put the banner below the HUD's top row.
constexpr float NARROW_ASPECT = 1.6f;
constexpr float BELOW_HUD_ROW = 150;

// Nothing here resets this by hand: ShowFullScreen relies on the reference reading empty once the
// card's canvas is gone.
Ref<GameObject> openCard;
Ref<GameObject> bannerStrip;

RectTransform* OverlayRoot(const char* name, int order) {
  RectTransform* root = BuildCanvas(name);
  root->gameObject()->GetComponent<Canvas>()->sortingOrder = order;
  // Keeps the overlay alive across a scene change.
  Engine::Get().DontDestroyOnLoad(root->gameObject());
  return root;
}

const TankArt* RosterTank(int turn) {
  const std::vector<TankArt>& tanks = TankArtIndex::Shared().player();
  if (tanks.empty()) return nullptr;
  // Turns past the end of the roster start again from the first tank.
  return &tanks[static_cast<size_t>(turn) % tanks.size()];
}

// The promotion's picture: a location with a tank driving over it, or a tip's icons.
void BuildPicture(RectTransform* picture, int promotion, int turn, AdCard* card) {
  int location = turn % 5;
  BuildLocationPicture(picture, promotion == 3 ? (turn + 2) % 5 : location);
  if (promotion == 0) {
    if (const TankArt* art = RosterTank(turn)) {
      RectTransform* lane = Place("Tank", picture, {0.5f, 0}, {0, DRIVE_HEIGHT}, {420, 250});
      BuildTankIcon(lane, *art, 420, 250);
      card->driver = lane;
      // The picture is 1420 wide and the tank 420, so its centre has 1000 units to travel without
      // leaving the picture.
      card->laneWidth = PICTURE.x - 420;
    }
    return;
  }
  // Rows are indexed by promotion; the first is never read, because promotion 0 has already
  // returned.
  static const char* const ICONS[PROMOTIONS][3] = {
      {"", "", ""},
      {"icon_booster_shield", "icon_booster_air_strike", "icon_booster_repair_kit"},
      {"icon_booster_power_increase", "icon_speed", "icon_booster_fast_reload"},
      {"icon_star", "icon_arcade", "icon_star"},
  };
  // Three icons centred at x -300, 0 and 300, the middle one larger.
  for (int i = 0; i < 3; ++i) {
    float size = i == 1 ? 260.0f : 190.0f;
    RectTransform* icon =
        Place("Icon", picture, CENTRE, {static_cast<float>(i - 1) * 300, 0}, {size, size});
    AddImage(icon, UiKit::Icon(ICONS[promotion][i], size), false)->raycastTarget = false;
  }
}

// Key(1, "title") gives "boosters_title".
std::string Key(int promotion, const char* part) {
  static const char* const NAMES[PROMOTIONS] = {"tank", "boosters", "upgrades", "locations"};
  return std::string(NAMES[promotion]) + "_" + part;
}
}  // namespace

AdCards& AdCards::Shared() {
  static AdCards cards;
  return cards;
}

GameObject* AdCards::OpenCard() {
  return openCard.get();
}

GameObject* AdCards::Banner() {
  return bannerStrip.get();
}

void AdCards::ShowFullScreen(AdFormat format, std::function<void(AdViewing)> done) {
  if (openCard) {
    // One advert at a time: a second one is closed unwatched at once.
    if (done) done(AdViewing{});
    return;
  }
  bool rewarded = format == AdFormat::Rewarded;
  // Interstitials open with a tip, rewarded videos with a tank, and each goes round in turn.
  int turn = rewarded ? nextRewarded++ : 1 + nextInterstitial++;
  // The promotion repeats every 4 turns, while the turn itself goes on to pick the location and
  // tank. Turn 7 gives promotion 3, shown with location (7 + 2) % 5 = 4.
  int promotion = turn % PROMOTIONS;

  RectTransform* root = OverlayRoot("Ad Card", CARD_ORDER);
  openCard = root->gameObject();
  RectTransform* shade = ModalShade("Shade", root, SHADE);
  auto* card = shade->gameObject()->AddComponent<AdCard>();
  card->rewarded = rewarded;
  card->seconds = rewarded ? REWARDED_SECONDS : INTERSTITIAL_SECONDS;
  // From here the card owns the callback and must call it exactly once.
  card->done = std::move(done);

  RectTransform* panel = Place("Card", shade, CENTRE, {0, 0}, CARD);
  AddImage(panel, UiKit::Panel(), true)->raycastTarget = false;
  RectTransform* picture = Place("Picture", panel, TOP, {0, -40}, PICTURE);
  BuildPicture(picture, promotion, turn, card);

  RectTransform* badge = Place("Badge", picture, TOP_LEFT, {24, -22}, {230, 64});
  AddImage(badge, UiKit::ButtonSprite("grey"), true, BADGE)->raycastTarget = false;
  Label(Place("Text", badge, CENTRE, {0, 0}, {200, 56}), TABLE, "badge", 32, Color::white());

  Label(Place("Title", panel, TOP, {0, -540}, {CARD.x - 120, 96}), TABLE, Key(promotion, "title"),
        64, INK);
  Text* line = Label(Place("Line", panel, TOP, {0, -640}, {CARD.x - 160, 110}), TABLE,
                     Key(promotion, "line"), 38, INK_SOFT, false);
  line->wrapping = true;

  // The button handlers hold this reference and look the card up on each click, so a click after
  // the card is gone does nothing to it.
  Ref<AdCard> self = card;
  Button* more = TextButton("Ad More", panel, BOTTOM_LEFT, {60, 34}, {420, 110}, "blue", TABLE,
                            "more", "icon_play");
  more->onClick.AddListener([self] {
    if (AdCard* c = self.get()) c->Click();
  });
  card->moreButton = more;
  // Both notes occupy the same place: the second starts hidden and Update swaps them when the time
  // is up.
  if (rewarded) {
    RectTransform* note = Place("Reward Note", panel, BOTTOM, {230, 48}, {760, 80});
    Label(note, TABLE, "reward_note", 32, INK);
    RectTransform* ready = Place("Reward Ready", panel, BOTTOM, {230, 48}, {760, 80});
    Label(ready, TABLE, "reward_ready", 40, REWARD_GREEN);
    ready->gameObject()->SetActive(false);
    card->rewardNote = note->gameObject();
    card->rewardReady = ready->gameObject();
  }

  RectTransform* dial = Place("Countdown", panel, TOP_RIGHT, {-26, -26}, {120, 120});
  AddImage(dial, UiKit::Picture("ui/timer_face", {120, 120}), false)->raycastTarget = false;
  card->countdown = FixedLabel(dial, "", 56, INK, false);
  card->countdownDial = dial->gameObject();

  Button* close = IconButton("Ad Close", panel, TOP_RIGHT, {-26, -26}, 120, "grey", "icon_close");
  close->onClick.AddListener([self] {
    SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, 0.3f);
    if (AdCard* c = self.get()) c->Close();
  });
  // Sits in the same corner as the countdown dial and replaces it at the end.
  close->gameObject()->SetActive(false);
  card->closeButton = close;
  AddCancelButton(shade, close);
}

void AdCards::SetBannerVisible(bool visible, int widthPixels) {
  if (!visible) {
    if (GameObject* strip = bannerStrip.get()) Destroy(strip);
    // Cleared at once, so a later call to show the banner builds a new strip without depending on
    // when the old one is really destroyed.
    bannerStrip = nullptr;
    return;
  }
  // A strip already on screen is kept as it is, even if the new width differs.
  if (bannerStrip) return;
  RectTransform* root = OverlayRoot("Ad Banner", BANNER_ORDER);
  bannerStrip = root->gameObject();
  // 320 pixels become 640 canvas units.
  float width = static_cast<float>(widthPixels) * BANNER_SCALE;
  // The banner's own background is transparent; the strip inside is the advert. In a window
  // narrower than 16:10 the top row of the battle's HUD (pause, coins, diamonds) reaches the
  // middle, so the strip hangs just below that row instead of over the counters.
  bool narrow = Screen::height() > 0 && static_cast<float>(Screen::width()) <
                                            NARROW_ASPECT * static_cast<float>(Screen::height());
  // A 1024 by 768 window has ratio 1.33 and gets -150; 1280 by 800 is exactly 1.6, not narrower,
  // and gets -6.
  RectTransform* strip = Place("Strip", root, TOP, {0, narrow ? -BELOW_HUD_ROW : -6}, {width, 100});
  AddImage(strip, UiKit::ButtonSprite("grey"), true, STRIP)->raycastTarget = true;
  // Reads the rewarded turn without advancing it, so showing a banner doesn't disturb the
  // rotation.
  if (const TankArt* art = RosterTank(nextRewarded)) {
    RectTransform* icon = Place("Tank", strip, {0, 0.5f}, {14, 0}, {120, 76});
    BuildTankIcon(icon, *art, 120, 76);
  }
  Text* text = Label(Place("Text", strip, CENTRE, {34, 0}, {width - 220, 84}), TABLE, "banner", 28,
                     Color::white());
  text->wrapping = true;
  RectTransform* badge = Place("Badge", strip, {1, 1}, {-12, -4}, {110, 28});
  Label(badge, TABLE, "badge", 18, Color{1, 1, 1, 0.7f})->alignment = TextAnchor::MiddleRight;
}

// ---- One card ------------------------------------------------------------------------------

void AdCard::Start() {
  // An advert covers the game: battle time stands still under it.
  keptTimeScale_ = Time::timeScale;
  Time::timeScale = 0;
}

void AdCard::Update() {
  // Unscaled time is needed because Start set the time scale to 0, which would freeze the
  // countdown.
  elapsed_ += Time::unscaledDeltaTime;
  float left = seconds - elapsed_;
  // Rounded up, so 4.2 seconds left reads 5 and the dial shows 1 until the last second has passed.
  if (Text* t = countdown.get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
  if (Transform* d = driver.get()) {
    auto* rt = static_cast<RectTransform*>(d);
    // One crossing takes a second longer than a rewarded card's countdown, so the tank doesn't
    // jump back to the left before the time is up. Halfway through, it is at x 0.
    float run = std::fmod(elapsed_ / (AdCards::REWARDED_SECONDS + 1), 1.0f);
    rt->anchoredPosition = {-laneWidth / 2 + run * laneWidth,
                            DRIVE_HEIGHT + 3 * std::sin(elapsed_ * 14)};
  }
  // The steps below repeat every frame while the finished card stays open, so each must be
  // harmless to run again.
  if (left > 0) return;
  if (GameObject* dial = countdownDial.get()) dial->SetActive(false);
  if (GameObject* note = rewardNote.get()) note->SetActive(false);
  if (GameObject* ready = rewardReady.get()) ready->SetActive(true);
  if (Button* close = closeButton.get()) close->gameObject()->SetActive(true);
  if (AdCards::autoClose) Close();
}

void AdCard::Close() {
  if (closed_) return;
  // Set before Destroy, so that OnDestroy finds the card closed and doesn't report a second time.
  closed_ = true;
  Time::timeScale = keptTimeScale_;
  // Taken out of the card so that it can still be called after Destroy, once time is running
  // again.
  std::function<void(AdViewing)> report = std::move(done);
  // Counts as watched only if the full time has passed; the click is reported separately.
  AdViewing viewing{elapsed_ >= seconds, clicked_};
  // The card sits on the shade, a child of the canvas; destroying only its own object would leave
  // an empty canvas behind.
  Transform* canvas = transform()->parent();
  Destroy(canvas ? canvas->gameObject() : gameObject());
  if (report) report(viewing);
}

void AdCard::OnDestroy() {
  if (closed_) return;
  // Taken down with the run: the advert ends unwatched.
  closed_ = true;
  Time::timeScale = keptTimeScale_;
  if (done) done(AdViewing{});
}
