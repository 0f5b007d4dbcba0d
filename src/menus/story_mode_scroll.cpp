/*
 * Moves a row of menu pages and handles the choices made on them. Button methods only set
 * selectedPos; Update eases selectedPosValue toward that page's entry in posObjects, and
 * LateUpdate turns the value into the container's offset. Start has to fill posObjects first, and
 * until then neither moves anything. Choosing a location fills the level cells, and choosing a
 * level stores it in GlobalManager and asks MenuManager to load. The arcade choice leads to
 * MenuManager, the purchase panel or the not-enough window, depending on the opened flag and the
 * coins.
 */
#include "menus/story_mode_scroll.h"

#include <algorithm>
#include <string>

#include "menus/dont_enought_coins.h"
#include "menus/header_ui.h"
#include "menus/menu_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/global_manager.h"
#include "state/record_assets.h"

namespace {

GameObject* ChildObject(Transform* parent, int index) {
  // The range test also covers callers that pass childCount() - 1 for an object without children:
  // the index is then -1 and the result null.
  if (!parent || index < 0 || index >= parent->childCount()) return nullptr;
  return parent->GetChild(index)->gameObject();
}

void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void SetShown(const Ref<GameObject>& go, bool shown) {
  SetShown(go.get(), shown);
}

void Click(float volume = 0.3f) {
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, volume);
}

void ClickExit() {
  SoundManager::PlaySound(SoundManager::Sound::buttonClickExit, 0.3f);
}

}  // namespace

void StoryModeScroll::Awake() {
  if (!Levels_DB) Levels_DB = &RecordAssets::Levels();
  if (!Game_DB) Game_DB = &RecordAssets::Game();
}

void StoryModeScroll::OnEnable() {
  BindButtons();
}

// Binds the three buttons together or not at all. OnEnable and Start both call it, and
// buttonsBound_ makes the call after a successful one do nothing.
void StoryModeScroll::BindButtons() {
  // The scene may hand the buttons over after this component is enabled.
  if (buttonsBound_ || !buttonBack || !buttonCloseArcadeModePanel || !buttonOpenArcadeMode) return;
  buttonsBound_ = true;
  if (Button* back = buttonBack.get()) {
    back->gameObject()->SetActive(false);
    back->onClick.AddListener([this] { Back(); });
  }
  if (Button* close = buttonCloseArcadeModePanel.get())
    close->onClick.AddListener([this] { CloseArcadeModeWindow(); });
  if (Button* open = buttonOpenArcadeMode.get())
    open->onClick.AddListener([this] { OpenArcadeMode(); });
}

void StoryModeScroll::OnDisable() {
  for (Button* button :
       {buttonBack.get(), buttonCloseArcadeModePanel.get(), buttonOpenArcadeMode.get()})
    if (button) button->onClick.RemoveAllListeners();
  // Lets the next OnEnable bind the buttons again.
  buttonsBound_ = false;
}

void StoryModeScroll::Start() {
  BindButtons();
  // Location buttons: open ones are pressable without their lock.
  Transform* locations = locationsContent.get();
  if (!locations && content) locations = content->childCount() > 1 ? content->GetChild(1) : nullptr;
  if (locations && Levels_DB) {
    for (size_t i = 0; i < Levels_DB->locations.size(); ++i) {
      GameObject* go = ChildObject(locations, static_cast<int>(i));
      // The buttons are matched to the locations by position, so the first missing one means there
      // are none after it.
      if (!go) break;
      bool open = Levels_DB->locations[i].opened;
      if (Button* button = go->GetComponent<Button>()) {
        button->interactable = open;
        // Cleared on closed locations too, so a click handler is present only where the location
        // is open.
        button->onClick.RemoveAllListeners();
        int index = static_cast<int>(i);
        if (open) button->onClick.AddListener([this, index] { LocationButtons(index); });
      }
      Transform* t = go->transform();
      // The lock is the last child, whatever the number of children before it.
      SetShown(ChildObject(t, t->childCount() - 1), !open);
    }
  }

  // Page layout and positions.
  if (RectTransform* c = canvas.get())
    if (Canvas* root = c->gameObject()->GetComponentInParent<Canvas>())
      root->rootCanvas()->Refresh();
  // The root canvas is refreshed first because the page sizes are taken from the canvas rectangle.
  LayOutPages();
  int pages = content ? content->childCount() : 0;
  // Three pages give a distance of 0.5 and the positions 0, 0.5 and 1. With one page or none the
  // distance is 0, which avoids a division by zero.
  distance = pages > 1 ? 1.0f / static_cast<float>(pages - 1) : 0;
  posObjects.assign(static_cast<size_t>(std::max(pages, 0)), 0);
  for (int i = 0; i < pages; ++i)
    posObjects[static_cast<size_t>(i)] = distance * static_cast<float>(i);

  // The arcade gate: free from ARCADE_FREE_LEVEL; a purchase made below it stays.
  if (Game_DB && Levels_DB && Game_DB->playerLevel >= ARCADE_FREE_LEVEL)
    Levels_DB->arcadeModeOpened = true;
  // Runs after the level check above, so an arcade mode freed just now loses its lock in the same
  // pass.
  if (Levels_DB && Levels_DB->arcadeModeOpened) ShowArcadeOpened();
  SetShown(OpenArcadeModePanel, false);
}

void StoryModeScroll::Update() {
  if (posObjects.empty()) return;
  // The button methods set page numbers without looking at the page count, so the index is clamped
  // before it is used.
  int page = std::clamp(selectedPos, 0, static_cast<int>(posObjects.size()) - 1);
  // At 0.02 seconds a frame the step is 0.14, so a gap of 0.5 shrinks by 0.07. At 0.2 seconds the
  // product is 1.4 and is capped at 1, which lands on the page instead of shooting past it.
  float step = std::min(1.0f, std::max(0.0f, Time::deltaTime * SCROLL_RATE));
  selectedPosValue += (posObjects[static_cast<size_t>(page)] - selectedPosValue) * step;
}

void StoryModeScroll::LayOutPages() {
  if (RectTransform* c = canvas.get()) {
    Rect r = c->rect();
    // An empty rectangle is ignored and the last usable size stays.
    if (r.width > 0 && r.height > 0) canvasSize = {r.width, r.height};
  }
  int pages = content ? content->childCount() : 0;
  for (int i = 0; i < pages && i < 3; ++i) {
    auto* page = dynamic_cast<RectTransform*>(content->GetChild(i));
    if (!page) continue;
    // On a canvas of 1920 by 1080 the levels page gets 1930 by 1090 and the other two get the
    // canvas size.
    Vector2 margin = i == 2 ? Vector2{LEVELS_PAGE_MARGIN, LEVELS_PAGE_MARGIN} : Vector2{};
    page->sizeDelta = canvasSize + margin;
  }
}

void StoryModeScroll::LateUpdate() {
  // A resized screen resizes the pages.
  if (RectTransform* area = canvas.get()) {
    Rect r = area->rect();
    // LayOutPages stores the new size in canvasSize, so the comparison holds again on the next
    // frame and the layout runs once per change.
    if (r.width > 0 && r.height > 0 && Vector2{r.width, r.height} != canvasSize) LayOutPages();
  }
  // The pages follow the scroll position: 0 shows the first page, 1 the last.
  RectTransform* c = content.get();
  if (!c || posObjects.size() < 2) return;
  // Three pages on a canvas 1000 wide span 2000, so a scroll value of 0.5 puts the container at
  // -1000, with the second page in view.
  float span = canvasSize.x * static_cast<float>(posObjects.size() - 1);
  c->anchoredPosition.x = -selectedPosValue * span;
}

void StoryModeScroll::SelectStoryMode() {
  Click();
  if (GlobalManager* global = GlobalManager::Instance.get())
    global->selectGameMode = GlobalManager::GameMode::Story;
  // Only the target changes here; the scrolling happens in the updates that follow.
  selectedPos = 1;
  if (Button* back = buttonBack.get()) back->gameObject()->SetActive(true);
}

void StoryModeScroll::SelectArcadeMode() {
  Click();
  if (Levels_DB && Levels_DB->arcadeModeOpened) {
    MenuManager* menu = MenuManager::Instance.get();
    // While a load is already running, the press gives its click and nothing more.
    if (menu && !menu->asyncOperation) menu->SelectArcadeMode();
    return;
  }
  // Checked before the panel opens, so the offer appears only when the coins suffice at that
  // moment.
  if (CoinsShort() > 0) {
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow(DontEnoughtCoins::COINS);
    return;
  }
  OpenArcadeModeWindow();
}

void StoryModeScroll::OpenArcadeModeWindow() {
  SetShown(OpenArcadeModePanel, true);
}

void StoryModeScroll::CloseArcadeModeWindow() {
  ClickExit();
  SetShown(OpenArcadeModePanel, false);
}

int StoryModeScroll::CoinsShort() const {
  // Without a player record the whole price counts as missing, so the purchase is not offered.
  if (!Game_DB) return ARCADE_PRICE;
  // The cast drops fractions: 199.9 coins count as 199 and are 1 short, while 250 coins give 0.
  return std::max(0, ARCADE_PRICE - static_cast<int>(Game_DB->coins));
}

void StoryModeScroll::OpenArcadeMode() {
  if (!Levels_DB || !Game_DB) return;
  // An arcade mode that is already open just closes the panel and is not charged again.
  if (Levels_DB->arcadeModeOpened) {
    CloseArcadeModeWindow();
    return;
  }
  if (CoinsShort() > 0) {
    // Spent elsewhere since the panel opened.
    SetShown(OpenArcadeModePanel, false);
    DontEnoughtCoins::OpenDontEnoughtCoinsWindow(DontEnoughtCoins::COINS);
    return;
  }
  SoundManager::PlaySound(SoundManager::Sound::purchaseDone, 1);
  Levels_DB->arcadeModeOpened = true;
  Game_DB->MinusCoins(ARCADE_PRICE);
  HeaderUI::OnChangeValueHeaderUI();
  // Saved once both the opened flag and the charge are in the records, so neither is stored
  // without the other.
  GameDataManager::OnSaveData.Invoke();
  CloseArcadeModeWindow();
  ShowArcadeOpened();
}

void StoryModeScroll::ShowArcadeOpened() {
  SetShown(arcadeModeClosed, false);
  SetShown(textOpenArcadeMode, false);
}

void StoryModeScroll::LocationButtons(int index) {
  Click();
  selectedPos = 2;
  if (!Levels_DB || index < 0 || index >= Levels_Database::LOCATION_COUNT) return;
  if (index >= static_cast<int>(Levels_DB->locations.size()) ||
      !Levels_DB->locations[static_cast<size_t>(index)].opened) {
    // A closed location is never entered, even when called directly.
    selectedPos = 1;
    return;
  }
  if (GlobalManager* global = GlobalManager::Instance.get())
    global->selectLocation = static_cast<GlobalManager::Location>(index);
  if (const std::vector<StoryLevel>* list = Levels_DB->LevelsOf(index)) FillLevels(*list);
}

// The same cells serve every location, so each call sets their visibility, marks and click handler
// anew. With 12 cells and 10 levels, cells 0 to 9 are filled and the last two are hidden.
void StoryModeScroll::FillLevels(const std::vector<StoryLevel>& levels) {
  Transform* cells = levelsContent.get();
  if (!cells) return;
  for (int i = 0; i < cells->childCount(); ++i) {
    GameObject* cell = ChildObject(cells, i);
    bool exists = i < static_cast<int>(levels.size());
    // Cells past the location's level count have no level to start.
    cell->SetActive(exists);
    auto* button = cell->GetComponent<Button>();
    // Without this, the handler from the location shown before would fire along with the new one.
    if (button) button->onClick.RemoveAllListeners();
    if (!exists) continue;
    const StoryLevel& level = levels[static_cast<size_t>(i)];
    Transform* t = cell->transform();
    GameObject* number = ChildObject(t, 4);
    Text* text = number ? number->GetComponentInChildren<Text>(true) : nullptr;
    if (text) {
      text->text = std::to_string(i + 1);
      text->color = level.opened ? OPEN_LEVEL_COLOR : CLOSED_LEVEL_COLOR;
    }
    GameObject* stars = ChildObject(t, 3);
    SetShown(stars, level.opened);
    // One of the three marks shows at a time: child 0 for open and passed, child 1 for open and
    // not passed, child 2 for closed.
    SetShown(ChildObject(t, 0), level.opened && level.passed);
    SetShown(ChildObject(t, 1), level.opened && !level.passed);
    SetShown(ChildObject(t, 2), !level.opened);
    // A passed level with 2 stars shows stars 0 and 1 and hides star 2; a level not passed shows
    // none.
    if (stars)
      for (int j = 0; j < 3; ++j)
        SetShown(ChildObject(stars->transform(), j), level.passed && j < level.stars);
    if (button) {
      button->interactable = level.opened;
      // Levels are numbered from 1, so cell 0 selects level 1.
      int chosen = i + 1;
      if (level.opened) button->onClick.AddListener([this, chosen] { SelectLevel(chosen); });
    }
  }
}

void StoryModeScroll::SelectLevel(int level) {
  MenuManager* menu = MenuManager::Instance.get();
  // The first choice stands while its hangar loads.
  if (menu && menu->asyncOperation) return;
  Click();
  // Stored before the load is requested, so the choice is in place when it starts.
  if (GlobalManager* global = GlobalManager::Instance.get()) global->selectLevel = level;
  if (menu) menu->LoadNextScene();
}

void StoryModeScroll::Back() {
  ClickExit();
  if (selectedPos <= 0) return;
  --selectedPos;
  // Going from page 2 to page 1 keeps the button; reaching page 0 hides it, as there is nothing
  // further back.
  if (selectedPos == 0)
    if (Button* back = buttonBack.get()) back->gameObject()->SetActive(false);
}
