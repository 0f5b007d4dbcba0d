/*
 * Each entry by a PLAYER_MAIN collider raises the event again; nothing here remembers earlier
 * ones.
 */
#include "battle/boss_marker.h"

#include "battle/world/tags.h"
#include "platform/core/log.h"
#include "platform/physics/collider2d.h"

void BossMarker::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Tags::PLAYER_MAIN)) return;
  Log::Info("Boss");
  OnBossMarker.Invoke();
}
