/*
 * Brings the supply airplane onto the battle overlay when one of its boosters is used. Both Apply
 * methods take a start from StartPoint and pass it to Launch, which clones the shared template
 * under the HUD. They differ only in the booster name logged and the repairKit flag, which tells
 * the plane its load.
 */
#include "battle/hud/airplane_effects.h"

#include "battle/hud/airplane.h"
#include "battle/hud/ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "sound/game_assets.h"
#include "state/booster_database.h"

Vector2 AirplaneEffect::StartPoint(const BoosterContext& context) {
  Canvas* canvas = context.hud.GetComponent<Canvas>();
  Camera* cam = Camera::main();
  if (!canvas || !cam || !context.tank) return {};
  // A scale factor of zero or less counts as 1, since both coordinates are divided by it.
  float s = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
  Vector2 size = canvas->size();
  Vector3 above = context.tank->transform()->position() + Vector3{0, 5, 0};
  float fromBottom = Canvas::ScreenSize().y - cam->WorldToScreenPoint(above).y;
  // Starts 1000 screen pixels beyond the left edge, measured from the overlay's centre. With scale
  // 2, size 960 x 540 and fromBottom 780, this gives (-980, 120).
  return Vector2{-1000 / s - size.x / 2, fromBottom / s - size.y / 2};
}

void AirplaneEffect::Launch(const BoosterContext& context, std::string_view booster, bool repairKit,
                            Vector2 start) {
  GameAssets* assets = GameAssets::Instance.get();
  if (!assets || !assets->airplane) {
    Log::Info("UIManager: \"", booster, "\" used; no airplane template");
    return;
  }
  GameObject* airplane = Instantiate(assets->airplane, context.hud.transform());
  context.hud.airplane = airplane;
  if (auto* plane = airplane->GetComponent<Airplane>()) {
    plane->repairKit = repairKit;
    plane->percent = context.percent();
  }
  if (auto* rt = dynamic_cast<RectTransform*>(airplane->transform()))
    rt->anchoredPosition = start;
  else
    airplane->transform()->SetLocalPosition(Vector3{start.x, start.y, 0});
}

void AirStrikeEffect::Apply(const BoosterContext& context) const {
  Vector2 start = StartPoint(context);
  Log::Info("UIManager: air strike from ", start.x, ", ", start.y);
  Launch(context, BoosterNames::AIR_STRIKE, false, start);
}

void RepairKitEffect::Apply(const BoosterContext& context) const {
  Launch(context, BoosterNames::REPAIR_KIT, true, StartPoint(context));
}
