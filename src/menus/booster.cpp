#include "menus/booster.h"

#include "menus/scroll_boosters.h"
#include "menus/scroll_tanks.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/art_library.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "sound/sound_manager.h"
#include "state/booster_database.h"
#include "state/catalogues.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"

namespace {

constexpr float BUTTON_VOLUME = 0.3f;
constexpr Vector2 ICON_SIZE{96, 96};

Vector2 DrawnSize(const Image* image) {
  const RectTransform* rt = image ? image->rectTransform() : nullptr;
  return rt ? rt->sizeDelta : ICON_SIZE;
}

}  // namespace

SpritePtr Booster::BoosterIcon(const Booster_Database* catalogue, const std::string& name,
                               const IconPicture& picture, Vector2 drawnSize) {
  if (!catalogue || name.empty()) return nullptr;
  int k = catalogue->IndexOf(name);
  if (k < 0) return nullptr;
  const std::string& art = catalogue->boosterItems[static_cast<size_t>(k)].image;
  if (picture) return picture(art, drawnSize);
  // Interface pictures count 100 texture pixels per canvas unit.
  return ArtLibrary::GetSprite(art, drawnSize.y / 100);
}

TankItem* Booster::SelectedTank(Game_Database* game) {
  if (!game || game->selectedTank < 0 ||
      game->selectedTank >= static_cast<int>(game->tankItems.size()))
    return nullptr;
  return &game->tankItems[static_cast<size_t>(game->selectedTank)];
}

void Booster::Awake() {
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Booster_DB) Booster_DB = &Catalogues::Shared().Booster_DB;
}

void Booster::OnEnable() {
  UpdateBoosterCells();
  OnUpdateBoosterCells.Add(this, &Booster::UpdateBoosterCells);
  ScrollBoosters::OnUpdateBoosterStatus.Add(this, &Booster::UpdateBoosterCells);
  // The roster's own change event too: the cells follow the selected tank whichever of the two
  // the roster raises.
  ScrollTanks::OnTankChanged.Add(this, &Booster::UpdateBoosterCells);
  for (int cell = 0; cell < TankItem::BOOSTER_CELLS; ++cell)
    if (Button* b = CellButton(cell))
      clicks_[cell] = b->onClick.AddListener([this] { OpenBoosterWindow(); });
}

void Booster::Start() {
  // A scene opened straight away reads the player's file in its first frame, after the cells
  // were first drawn.
  UpdateBoosterCells();
}

void Booster::OnDisable() {
  OnUpdateBoosterCells.Remove(this);
  ScrollBoosters::OnUpdateBoosterStatus.Remove(this);
  ScrollTanks::OnTankChanged.Remove(this);
  for (int cell = 0; cell < TankItem::BOOSTER_CELLS; ++cell) {
    if (Button* b = CellButton(cell)) b->onClick.RemoveListener(clicks_[cell]);
    clicks_[cell] = -1;
  }
}

Button* Booster::CellButton(int cell) const {
  switch (cell) {
    case 0:
      return buttonFirstCellBooster.get();
    case 1:
      return buttonSecondCellBooster.get();
    case 2:
      return buttonThirdCellBooster.get();
    default:
      return nullptr;
  }
}

void Booster::UpdateBoosterCells() {
  TankItem* tank = SelectedTank(Game_DB);
  Transform* parent = buttonsCellBoosterParent.get();
  if (parent) {
    for (int s = 0; s < TankItem::BOOSTER_CELLS && s < parent->childCount(); ++s) {
      Transform* cell = parent->GetChild(s);
      if (cell->childCount() == 0) continue;
      auto* icon = cell->GetChild(0)->gameObject()->GetComponent<Image>();
      if (!icon) continue;
      const std::string name = tank && s < static_cast<int>(tank->selectedBooster.size())
                                   ? tank->selectedBooster[static_cast<size_t>(s)]
                                   : std::string();
      // A name the catalogue does not know (an old save, a renamed booster) shows as an empty
      // cell rather than keeping whatever the cell showed for the previous tank.
      SpritePtr sprite = BoosterIcon(Booster_DB, name, iconPicture, DrawnSize(icon));
      icon->sprite = sprite ? sprite : spriteEmptyCellBooster;
    }
  }
  bool hint = Game_DB && Game_DB->boosterTrain == 1 && tank && tank->isPurchased;
  hintShowing_ = hint;
  if (GameObject* h = boosterTrain.get()) h->SetActive(hint);
  SetCellsPulsing(hint);
}

void Booster::SetCellsPulsing(bool on) {
  Transform* parent = buttonsCellBoosterParent.get();
  if (!parent) return;
  for (int s = 0; s < TankItem::BOOSTER_CELLS && s < parent->childCount(); ++s) {
    Transform* cell = parent->GetChild(s);
    if (cell->childCount() == 0) continue;
    if (auto* pulse = cell->GetChild(0)->gameObject()->GetComponent<Animator>())
      pulse->SetBool("Anim", on);
  }
}

void Booster::OpenBoosterWindow() {
  // The hint ends only once the player has seen it; a hint that never showed (the tank is not
  // owned) waits for an owned tank. It ends before the window opens, whose redraw of the cells
  // would otherwise show it again for a moment.
  if (hintShowing_ && Game_DB && Game_DB->boosterTrain == 1) {
    hintShowing_ = false;
    if (GameObject* h = boosterTrain.get()) h->SetActive(false);
    SetCellsPulsing(false);
    Game_DB->boosterTrain = 2;
    GameDataManager::OnSaveData();
  }
  TankItem* tank = SelectedTank(Game_DB);
  if (!tank || !tank->isPurchased) return;
  SoundManager::PlaySound(SoundManager::Sound::buttonClick, BUTTON_VOLUME);
  ScrollBoosters::OnOpenBoosterWindow();
}
