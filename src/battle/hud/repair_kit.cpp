/*
 * Drifts a repair kit along its own right axis until it lands on a platform, and heals the
 * player's tank when a tank touches it. Landing and pick-up are separate states: a landed kit can
 * still be picked up, while a picked-up one ignores further collisions until it is removed.
 */
#include "battle/hud/repair_kit.h"

#include "battle/game_manager_cs.h"
#include "battle/player_tank_movement.h"
#include "battle/world/tags.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "sound/sound_manager.h"

namespace {

/// The driving part of the player's current tank; the touching tank's when no battle
/// controller knows one.
PlayerTankMovement* CurrentTank(const Collision2D& collision) {
  if (GameManagerCS* manager = GameManagerCS::Instance.get(); manager && manager->selectedTank) {
    GameObject* tank = manager->selectedTank.get();
    if (auto* movement = tank->GetComponentInChildren<PlayerTankMovement>()) return movement;
  }
  GameObject* touched = collision.gameObject.get();
  return touched ? touched->GetComponentInParent<PlayerTankMovement>() : nullptr;
}

}  // namespace

void RepairKit::Awake() {
  if (!rb) rb = GetComponent<Rigidbody2D>();
  if (rb) rb->SetBodyType(RigidbodyType2D::Dynamic);
  // Detached so that the movement of a parent no longer carries the kit along.
  transform()->SetParent(nullptr);
}

void RepairKit::Update() {
  if (isLanded || pickedUp_) return;
  transform()->Translate(transform()->right() * (DRIFT_SPEED * Time::deltaTime));
}

void RepairKit::OnCollisionEnter2D(const Collision2D& collision) {
  if (pickedUp_) return;
  if (collision.CompareTag(Tags::PLATFORM)) {
    isLanded = true;
    if (parachute) parachute->SetActive(false);
    return;
  }
  if (!collision.CompareTag(Tags::PLAYER) && !collision.CompareTag(Tags::PLAYER_MAIN)) return;
  // A tank already broken apart has nothing to heal: the kit waits for the next one.
  PlayerTankMovement* movement = CurrentTank(collision);
  if (!movement) return;
  // Set only once a tank was found, and before healing, so that one kit heals once even though it
  // stays for REMOVE_SECONDS more.
  pickedUp_ = true;
  movement->Heal(healPercent);
  Log::Info("RepairKit: healed ", healPercent, " percent");
  // The kit vanishes and stops colliding at once; the object itself goes later.
  if (picture) picture->SetEnabled(false);
  if (box) box->SetEnabled(false);
  SoundManager::PlayEffect(pickUpSound.get());
  Destroy(gameObject(), REMOVE_SECONDS);
}
