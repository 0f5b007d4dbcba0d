#include "battle/hud/auto_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/bullet.h"
#include "battle/enemy_gun_controller.h"
#include "battle/enemy_tank_controller.h"
#include "battle/game_manager_cs.h"
#include "battle/hud/auto_panel_player.h"
#include "battle/hud/ui_manager.h"
#include "battle/player_gun_controller.h"
#include "battle/player_tank_movement.h"
#include "battle/world/ground_copy.h"
#include "battle/world/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "state/booster_database.h"
#include "state/game_state.h"

namespace {

Vector2 Flat(Vector3 v) {
  return {v.x, v.y};
}

EnemyTankController* EnemyOf(GameObject* go) {
  if (!go || go->isDestroyed()) return nullptr;
  EnemyTankController* e = go->GetComponent<EnemyTankController>();
  return e ? e : go->GetComponentInChildren<EnemyTankController>();
}

// The middle of what a shell can hit: the tank's solid parts. The centre of mass will not do,
// some hulls carry it low down between the wheels to stay on their tracks.
Vector2 AimPoint(EnemyTankController* e) {
  Bounds box;
  for (Collider2D* c : e->gameObject()->GetComponentsInChildren<Collider2D>()) {
    if (c->isTrigger) continue;
    Bounds b = c->bounds();
    if (b.empty()) continue;
    box.Encapsulate(b.min);
    box.Encapsulate(b.max);
  }
  if (!box.empty()) return box.center();
  return e->rb2D ? e->rb2D->worldCenterOfMass() : Flat(e->transform()->position());
}

UIManager* FindUi() {
  for (auto& root : Engine::Get().roots()) {
    if (UIManager* ui = root->GetComponentInChildren<UIManager>()) return ui;
  }
  return nullptr;
}

}  // namespace

float AutoPlayer::AimAngle(Vector2 muzzle, Vector2 target, float bulletSpeed, float mass,
                           Vector2 gravity) {
  if (mass <= 0) return NOT_A_NUMBER;
  // A shell takes its launch as an impulse, so it leaves the muzzle at impulse / mass.
  float launch = bulletSpeed / mass;
  float radians = EnemyGunController::HitTargetBySpeed(muzzle, target, gravity, launch);
  if (std::isnan(radians)) return NOT_A_NUMBER;
  // The solver measures elevation towards the target; a target on the left mirrors it.
  float degrees = radians * Rad2Deg;
  return target.x >= muzzle.x ? degrees : 180 - degrees;
}

bool AutoPlayer::ShellLanding(Vector2 position, Vector2 velocity, Vector2 gravity, float y,
                              float* x, float* seconds) {
  // y(t) = p.y + v.y t + g t^2 / 2; the later root is the way down.
  float a = 0.5f * gravity.y, b = velocity.y, c = position.y - y;
  float t = 0;
  if (a == 0) {
    if (b == 0) return false;
    t = -c / b;
  } else {
    float disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    float root = std::sqrt(disc);
    t = std::max((-b - root) / (2 * a), (-b + root) / (2 * a));
  }
  if (t < 0) return false;
  *x = position.x + velocity.x * t;
  *seconds = t;
  return true;
}

void AutoPlayer::Start() {
  movement_ = GetComponentInChildren<PlayerTankMovement>(true);
  gun_ = GetComponentInChildren<PlayerGunController>(true);
  progressX_ = transform()->position().x;
  if (!movement_ || !gun_) Log::Warning("AutoPlayer: ", gameObject()->name, " has no controls");
  // The panels that close the battle are answered by the same player.
  if (UIManager* ui = FindUi())
    if (!ui->GetComponent<AutoPanelPlayer>()) ui->gameObject()->AddComponent<AutoPanelPlayer>();
}

void AutoPlayer::OnEnable() {
  GameManagerCS::OnEndGame.Add(this, &AutoPlayer::BattleEnded);
}

void AutoPlayer::OnDisable() {
  // Fire is never left held (every Fire is followed by StopFire), so there is nothing to let go.
  GameManagerCS::OnEndGame.Remove(this);
}

void AutoPlayer::BattleEnded() {
  if (outcome != 0) return;
  GameManagerCS* manager = GameManagerCS::Instance.get();
  bool lost = (manager && manager->isDead) || (movement_ && movement_->health <= 0);
  outcome = lost ? -1 : 1;
  Log::Info("AutoPlayer: battle ", lost ? "lost" : "won", " after ", shotsFired, " shots, ",
            Time::time, " s, health ", movement_ ? movement_->health : 0.0f, ", ", shellsDodged,
            " shells dodged, ", hitsLanded, " hits landed, ", hitsTaken, " taken");
  target = nullptr;
  Move(Drive::Hold);
  Aim(0);
}

UIManager* AutoPlayer::Hud() const {
  UIManager* ui = hud_.get();
  if (!ui || !ui->gameObject()->activeInHierarchy()) hud_ = ui = FindUi();
  return ui;
}

UIManager* AutoPlayer::Ui() const {
  UIManager* ui = Hud();
  // The HUD drives the tank it was told about; a tank it does not know is driven directly.
  if (ui && ui->playerTankMovement.get() != movement_.get()) return nullptr;
  return ui;
}

void AutoPlayer::Update() {
  float dt = Time::deltaTime;
  boosterPause_ = std::max(0.0f, boosterPause_ - dt);
  thinkLeft_ -= dt;
  if (thinkLeft_ <= 0) {
    thinkLeft_ += thinkInterval;
    if (thinkLeft_ <= 0) thinkLeft_ = thinkInterval;
    Think();
  }
  LearnShellMass();
  SteerGun();
  TryFire();
}

void AutoPlayer::Think() {
  if (outcome != 0) return;
  if (!movement_) movement_ = GetComponentInChildren<PlayerTankMovement>(true);
  if (!gun_) gun_ = GetComponentInChildren<PlayerGunController>(true);
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if ((manager && manager->isDead) || (movement_ && movement_->health <= 0)) {
    target = nullptr;
    Move(Drive::Hold);
    return;
  }

  float px = transform()->position().x;
  EnemyTankController* keep = target.get();
  EnemyTankController* best = nullptr;
  float bestDx = 0;
  int near = 0;
  for (GameObject* go : GameObject::FindGameObjectsWithTag(Tags::ENEMY_MAIN)) {
    EnemyTankController* e = EnemyOf(go);
    if (!e || e->health <= 0 || !e->isVisible) continue;
    float dx = e->transform()->position().x - px;
    if (std::fabs(dx) <= fightDistance) ++near;
    // Only enemies ahead are fought; one already in the sights keeps a little slack.
    float reach = fightDistance + (e == keep ? hysteresis : 0);
    if (dx < -hysteresis || dx > reach) continue;
    if (!best || dx < bestDx) {
      best = e;
      bestDx = dx;
    }
  }
  target = best;
  if (best && best == lastTarget_.get() && best->health < lastTargetHealth_) ++hitsLanded;
  lastTarget_ = best;
  lastTargetHealth_ = best ? best->health : 0;
  if (movement_) {
    if (lastHealth_ >= 0 && movement_->health < lastHealth_) ++hitsTaken;
    lastHealth_ = movement_->health;
  }

  // The start fence is behind the tank; backing into it would only pin it there.
  float backLimit = -std::numeric_limits<float>::infinity();
  if (EdgeCollider2D* ground = GroundCopy::groundCollider.get();
      ground && !ground->points().empty())
    backLimit = GroundCopy::GetStartingPosition().x + FENCE_ROOM;

  Drive next = Drive::Forward;
  Drive dodge = Dodge(px, backLimit);
  if (unstickLeft_ > 0) {
    unstickLeft_ -= thinkInterval;
    next = Drive::Back;
  } else if (dodge != Drive::Hold) {
    next = dodge;
  } else if (best) {
    float back = retreatDistance + (drive == Drive::Back ? hysteresis : 0);
    beyondSeconds_ = repositionDrive_ != Drive::Hold ? beyondSeconds_ + thinkInterval : 0;
    bool reposition = beyondSeconds_ >= REPOSITION_SECONDS;
    // Too close, or repositioning backwards (e.g. a target down in a dip: further off, the arc
    // gets shallower).
    bool backOff = bestDx < back || (reposition && repositionDrive_ == Drive::Back);
    if (backOff && px > backLimit)
      next = Drive::Back;
    else if (reposition && repositionDrive_ == Drive::Forward)
      next = Drive::Forward;
    else
      next = weave ? Weave(bestDx, px, backLimit) : Drive::Hold;
  }

  // A tank that pushes forward and gets nowhere (a bump, a wreck) backs up and tries again.
  if (next == Drive::Forward && !best) {
    if (px > progressX_ + STUCK_PROGRESS) {
      progressX_ = px;
      sinceProgress_ = 0;
    } else {
      sinceProgress_ += thinkInterval;
      if (sinceProgress_ >= stuckSeconds) {
        sinceProgress_ = 0;
        unstickLeft_ = UNSTICK_SECONDS;
        next = Drive::Back;
      }
    }
  } else if (unstickLeft_ <= 0) {
    progressX_ = px;
    sinceProgress_ = 0;
  }
  Move(next);
  UseBoosters(near);
  if (++thoughts_ % DEBUG_LOG_EVERY == 0) {
    Log::Debug("AutoPlayer: x ", px, " drive ", static_cast<int>(next), " target ",
               best ? bestDx : 0.0f, " near ", near, " shots ", shotsFired, " aim ", aimAngle,
               " gun ", gun_ && gun_->gun ? gun_->gun->rotationZ() : 0.0f, " local ",
               gun_ && gun_->gun ? gun_->gun->localRotationZ() : 0.0f, " aiming ", lastAim_);
  }
}

AutoPlayer::Drive AutoPlayer::Dodge(float px, float backLimit) {
  dodgeLeft_ -= thinkInterval;
  if (dodgeLeft_ > 0) return dodgeDrive_;
  dodgeDrive_ = Drive::Hold;
  Rigidbody2D* body = movement_ ? movement_->rb2D.get() : nullptr;
  float hullY = body ? body->worldCenterOfMass().y : transform()->position().y;
  float soonest = dodgeHorizon, landX = 0;
  bool threat = false;
  for (auto& root : Engine::Get().roots()) {
    Bullet* b = root->GetComponent<Bullet>();
    if (!b || !b->isActive || b->tankTag == tag() || !b->rb) continue;
    float x = 0, t = 0;
    if (!ShellLanding(b->rb->position(), b->rb->velocity(), Physics2D::gravity(), hullY, &x, &t))
      continue;
    if (t > soonest || std::fabs(x - px) > dodgeRadius) continue;
    soonest = t;
    landX = x;
    threat = true;
  }
  if (!threat) return Drive::Hold;
  // Away from where it comes down; with the fence behind, forward is the only way.
  dodgeDrive_ = landX >= px && px > backLimit ? Drive::Back : Drive::Forward;
  // Keep going until it is down, and a moment more: the tank needs time to get moving.
  dodgeLeft_ = soonest + thinkInterval;
  // The rocking goes on from here the same way rather than turning straight back into it.
  weaveDrive_ = dodgeDrive_;
  weaveLeft_ = weaveSeconds;
  ++shellsDodged;
  return dodgeDrive_;
}

AutoPlayer::Drive AutoPlayer::Weave(float dx, float px, float backLimit) {
  weaveLeft_ -= thinkInterval;
  if (weaveLeft_ <= 0) {
    weaveDrive_ = weaveDrive_ == Drive::Back ? Drive::Forward : Drive::Back;
    weaveLeft_ = weaveSeconds;
  }
  // Never rock out of the fight nor into the enemy, nor back into the fence.
  if (weaveDrive_ == Drive::Back && (dx > fightDistance - hysteresis || px <= backLimit)) {
    weaveDrive_ = Drive::Forward;
    weaveLeft_ = weaveSeconds;
  } else if (weaveDrive_ == Drive::Forward && dx < retreatDistance + 2 * hysteresis) {
    weaveDrive_ = Drive::Back;
    weaveLeft_ = weaveSeconds;
  }
  return weaveDrive_;
}

void AutoPlayer::Move(Drive d) {
  drive = d;
  if (lastMove_ == static_cast<int>(d)) return;
  lastMove_ = static_cast<int>(d);
  UIManager* ui = Ui();
  switch (d) {
    case Drive::Forward:
      if (ui)
        ui->MoveRight();
      else if (movement_)
        movement_->Move_Right();
      break;
    case Drive::Back:
      if (ui)
        ui->MoveLeft();
      else if (movement_)
        movement_->Move_Left();
      break;
    case Drive::Hold:
      if (ui)
        ui->MoveStop();
      else if (movement_)
        movement_->Move_Stop();
      break;
  }
}

void AutoPlayer::Aim(int direction) {
  if (lastAim_ == direction) return;
  lastAim_ = direction;
  UIManager* ui = Ui();
  if (direction > 0) {
    if (ui)
      ui->GunUp();
    else if (gun_)
      gun_->Gun_Up();
  } else if (direction < 0) {
    if (ui)
      ui->GunDown();
    else if (gun_)
      gun_->Gun_Down();
  } else {
    if (ui)
      ui->GunStop();
    else if (gun_)
      gun_->Gun_Stop();
  }
}

void AutoPlayer::LearnShellMass() {
  if (learnedMass_ || shotsFired == 0) return;
  for (auto& root : Engine::Get().roots()) {
    Bullet* b = root->GetComponent<Bullet>();
    if (!b || b->tankTag != tag() || !b->rb) continue;
    if (float m = b->rb->mass(); m > 0) {
      shellMass = m;
      learnedMass_ = true;
      return;
    }
  }
}

void AutoPlayer::SteerGun() {
  aimAngle = NOT_A_NUMBER;
  beyondLimit_ = false;
  repositionDrive_ = Drive::Hold;
  if (!gun_ || !gun_->gun || !target) {
    Aim(0);
    return;
  }
  Transform* muzzle = gun_->firePoint ? gun_->firePoint.get() : gun_->gun.get();
  // The middle of the hull: its root sits low, where shells would hit the ground in front.
  Vector2 at = AimPoint(target.get());
  Vector2 from = Flat(muzzle->position());
  aimAngle = AimAngle(from, at, gun_->bulletSpeed, shellMass, Physics2D::gravity());
  // A moving target is led by where it will be when the shell gets there.
  if (!std::isnan(aimAngle) && target->rb2D && shellMass > 0) {
    float across = (gun_->bulletSpeed / shellMass) * std::cos(aimAngle * Deg2Rad);
    if (std::fabs(across) > 1e-3f) {
      float flight = std::min(std::fabs((at.x - from.x) / across), MAX_LEAD_SECONDS);
      float led = AimAngle(from, at + target->rb2D->velocity() * flight, gun_->bulletSpeed,
                           shellMass, Physics2D::gravity());
      if (!std::isnan(led)) aimAngle = led;
    }
  }
  if (std::isnan(aimAngle)) {
    Aim(0);
    return;
  }
  // The gun turns within its limits around the hull; aim for the nearest angle it can reach.
  float local = Mathf::SignedAngle(gun_->gun->localRotationZ());
  float wanted = local + Mathf::SignedAngle(aimAngle - gun_->gun->rotationZ());
  float reachable = std::clamp(wanted, -gun_->gunDownAngle, gun_->gunUpAngle);
  beyondLimit_ = reachable != wanted;
  if (beyondLimit_) {
    float hull = gun_->gun->rotationZ() - local;
    repositionDrive_ = RepositionFor(from, at, hull - gun_->gunDownAngle, hull + gun_->gunUpAngle);
  }
  float error = reachable - local;
  float step = std::max(gun_->gunAngleSpeed * Time::deltaTime, 0.01f);
  if (std::fabs(error) <= std::max(aimTolerance * 0.5f, step * 0.5f))
    Aim(0);
  else
    Aim(error > 0 ? 1 : -1);
}

AutoPlayer::Drive AutoPlayer::RepositionFor(Vector2 muzzle, Vector2 at, float low,
                                            float high) const {
  // How far an angle lies outside the range; a target out of reach is worst of all.
  auto excess = [&](float dx) {
    float a =
        AimAngle(muzzle + Vector2{dx, 0}, at, gun_->bulletSpeed, shellMass, Physics2D::gravity());
    if (std::isnan(a)) return std::numeric_limits<float>::infinity();
    a = Mathf::SignedAngle(a);
    return a < low ? low - a : a > high ? a - high : 0.0f;
  };
  float here = excess(0), back = excess(-REPOSITION_PROBE), ahead = excess(REPOSITION_PROBE);
  if (back < here && back <= ahead) return Drive::Back;
  if (ahead < here) return Drive::Forward;
  return Drive::Hold;
}

void AutoPlayer::TryFire() {
  if (!gun_ || !gun_->gun || !target || std::isnan(aimAngle) || !gun_->gunReloaded) return;
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if (manager && manager->isDead) return;
  float error = std::fabs(Mathf::SignedAngle(aimAngle - gun_->gun->rotationZ()));
  // Past a limit the gun gets no closer; a shell on the nearest line still beats none.
  if (error > aimTolerance && !(beyondLimit_ && lastAim_ == 0)) return;
  ++shotsFired;
  if (UIManager* ui = Ui()) {
    ui->Fire();
    // One shell per decision: holding fire would keep shooting wherever the gun points.
    ui->StopFire();
  } else {
    gun_->FireBullet();
  }
}

void AutoPlayer::UseBoosters(int enemiesNear) {
  if (boosterPause_ > 0) return;
  GameManagerCS* manager = GameManagerCS::Instance.get();
  if (!manager || manager->boosterActive ||
      manager->countOfUseBoosters >= UIManager::FREE_BOOSTER_USES)
    return;
  bool asked = false;
  if (!repairUsed_ && movement_ && movement_->maxHealth > 0 &&
      movement_->health < movement_->maxHealth * repairHealthShare) {
    asked = repairUsed_ = ActivateNamed(BoosterNames::REPAIR_KIT);
  }
  if (!asked && !groupBoosterUsed_ && enemiesNear >= groupSize) {
    asked = ActivateNamed(BoosterNames::AIR_STRIKE) || ActivateNamed(BoosterNames::SHIELD);
    groupBoosterUsed_ = asked;
  }
  if (asked) {
    ++boostersUsed;
    boosterPause_ = BOOSTER_PAUSE;
  }
}

bool AutoPlayer::ActivateNamed(const std::string& name) {
  UIManager* ui = Hud();
  if (!ui || !ui->Game_DB) return false;
  const Game_Database& db = *ui->Game_DB;
  if (db.selectedTank < 0 || db.selectedTank >= static_cast<int>(db.tankItems.size())) return false;
  const auto& slots = db.tankItems[static_cast<size_t>(db.selectedTank)].selectedBooster;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] != name) continue;
    int before = GameManagerCS::Instance ? GameManagerCS::Instance->countOfUseBoosters : 0;
    ui->ActivateBooster(static_cast<int>(i));
    int after = GameManagerCS::Instance ? GameManagerCS::Instance->countOfUseBoosters : 0;
    if (after != before || (GameManagerCS::Instance && GameManagerCS::Instance->boosterActive)) {
      Log::Info("AutoPlayer: ", name);
      return true;
    }
  }
  return false;
}
