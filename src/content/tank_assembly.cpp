#include "content/tank_assembly.h"

#include <algorithm>
#include <cmath>

#include "battle/tank_running_gear.h"
#include "battle/world/track.h"
#include "battle/world/track_main.h"
#include "battle/world/track_options.h"
#include "content/battle_scene.h"
#include "content/effects.h"
#include "content/tank_art.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_joint2d.h"
#include "platform/render/art_library.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/animation_clip.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "sound/game_assets.h"

namespace {

constexpr float GRAVITY = 9.81f;
constexpr const char* TANKS_LAYER = "Tanks";

// Draw order inside a tank, back to front.
enum Order {
  GUN_ORDER = 0,
  TOWER_ORDER = 1,
  BODY_ORDER = 2,
  TRACK_ORDER = 3,
  WHEEL_ORDER = 4,
  DESTROY_ORDER = 5
};

// Art pixels (y up, body pivot origin) to the tank's local units, mirrored for enemies.
struct Frame {
  float sign = 1;
  Vector2 operator()(Vector2 px) const {
    return {sign * px.x / TankAssembler::PIXELS_PER_UNIT, px.y / TankAssembler::PIXELS_PER_UNIT};
  }
  float Units(float px) const { return px / TankAssembler::PIXELS_PER_UNIT; }
  Vector2 Pivot(Vector2 p) const { return sign < 0 ? Vector2{1 - p.x, p.y} : p; }
  std::vector<Vector2> Outline(const std::vector<Vector2>& px) const {
    std::vector<Vector2> out;
    out.reserve(px.size());
    for (Vector2 p : px) out.push_back((*this)(p));
    // Mirroring turns the winding; put it back the way it was drawn.
    if (sign < 0) std::reverse(out.begin(), out.end());
    return out;
  }
};

SpriteRenderer* AddPicture(GameObject* go, const Frame& f, const std::string& art, Vector2 sizePx,
                           Vector2 pivot, int order) {
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = ArtLibrary::GetSprite(art, f.Units(sizePx.y), f.Pivot(pivot));
  sr->flipX = f.sign < 0;
  sr->sortingLayerName = TANKS_LAYER;
  sr->sortingOrder = order;
  return sr;
}

GameObject* Child(const char* name, GameObject* parent, Vector2 local = {}) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->transform()->SetLocalPosition(local);
  return go;
}

TrackOptions::wheel_type TypeOf(const std::string& name) {
  using T = TrackOptions::wheel_type;
  if (name == "left") return T::left;
  if (name == "right") return T::right;
  if (name == "top") return T::top;
  if (name == "two") return T::two;
  if (name == "three") return T::three;
  if (name == "four") return T::four;
  return T::bottom;
}

const Template* FindIfRegistered(const char* name) {
  return Templates::Exists(name) ? Templates::Find(name) : nullptr;
}

AudioClipPtr ClipOr(const AudioClipPtr& clip, const char* libraryName) {
  return clip ? clip : SoundLibrary::Get(libraryName);
}

AudioSource* AddEngineSound(GameObject* go, AudioClipPtr clip) {
  auto* source = go->AddComponent<AudioSource>();
  source->clip = std::move(clip);
  source->loop = true;
  source->playOnAwake = false;
  source->volume = 0;
  source->spatialBlend = 1;
  source->minDistance = 6;
  source->maxDistance = 35;
  return source;
}

void SetLayer(GameObject* go, int layer) {
  if (layer < 0) return;
  go->layer = layer;
}

// "Shoot" kicks the barrel back by a tenth of its length and eases it home.
std::shared_ptr<const AnimatorController> RecoilController(float barrelLength) {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Idle";
  AnimationClip clip;
  clip.name = "Recoil";
  AnimationTrack kick = AnimationClip::Move({-barrelLength * 0.1f, 0}, {0, 0}, 0.3f, Ease::OutQuad);
  kick.target = "Barrel";
  clip.tracks.push_back(kick);
  c->clips.push_back(clip);
  c->states = {{"Idle", "", 1}, {"Shoot", "Recoil", 1}};
  AnimatorTransition fire;
  fire.from = "";  // from any state
  fire.to = "Shoot";
  fire.conditions = {{AnimatorCondition::Kind::Trigger, "Shoot"}};
  AnimatorTransition back;
  back.from = "Shoot";
  back.to = "Idle";
  back.hasExitTime = true;
  back.exitTime = 1;
  c->transitions = {fire, back};
  return c;
}

}  // namespace

float TankAssembler::MirroredTrackAngle(float trackAngle, int points) {
  // Arc points sit at trackAngle - k * step (k = 0 .. points - 1), the step being the turn of
  // ARC_STEP radians. Mirrored they sit at 180 - trackAngle + k * step; walked backwards, that
  // is an arc of the same kind starting at 180 - trackAngle + (points - 1) * step.
  constexpr float TWO_PI = 2 * PI;
  float stepRad = TrackOptions::ARC_STEP - std::floor(TrackOptions::ARC_STEP / TWO_PI) * TWO_PI;
  float stepDeg = stepRad * Rad2Deg;
  float a = 180 - trackAngle + static_cast<float>(std::max(0, points - 1)) * stepDeg;
  return Mathf::DeltaAngle(0, a);
}

float TankAssembler::HullMass(float moveTorque, float halfBase) {
  if (halfBase <= 0) return MIN_HULL_MASS;
  return std::max(MIN_HULL_MASS, STABILITY * std::fabs(moveTorque) / (GRAVITY * halfBase));
}

float TankAssembler::WheelColliderRadius(const TankArt& art) {
  return art.wheelRadius * art.tensRadius + art.trackWidth / 2;
}

float TankAssembler::TrackTension(const TankArt& art) {
  float outer = WheelColliderRadius(art);
  return outer > 0 ? art.wheelRadius * art.tensRadius / outer : 1;
}

TankAssembly TankAssembler::Build(const TankArt& art, const TankAssemblyDef& def) {
  const Frame f{def.mirrored ? -1.0f : 1.0f};
  const int layer = LayerMask::NameToLayer(def.layer);
  if (layer < 0) Log::Warning("Tank: physics layer \"", def.layer, "\" is not registered");
  TankAssembly out;

  GameObject* root = GameObject::Create(def.name);
  root->SetTag(def.rootTag);
  SetLayer(root, def.hullLayer.empty() ? layer : LayerMask::NameToLayer(def.hullLayer));
  out.root = root;

  // The hull: heavy enough to tilt under its move torque without going over.
  float halfBase = 0;
  for (const TankArtWheel& w : art.wheels) halfBase = std::max(halfBase, std::fabs(w.pos.x));
  auto* hull = root->AddComponent<Rigidbody2D>();
  const float hullMass = HullMass(def.moveTorque, f.Units(halfBase));
  hull->SetMass(hullMass);
  hull->SetAngularDrag(0.5f);
  // The weight sits as low as the road wheels' axles: braking hard (the driving stops the
  // wheels dead when it turns round) then cannot tip the tank over its nose, since the
  // tracks slide before the load tips it.
  float axle = 0;
  int roadWheels = 0;
  for (const TankArtWheel& w : art.wheels)
    if (w.trackType == "bottom") axle += w.pos.y, ++roadWheels;
  axle = roadWheels > 0 ? axle / static_cast<float>(roadWheels) : art.trackBottom * 0.5f;
  hull->SetCenterOfMass({0, f.Units(axle)});
  out.hull = hull;
  const std::vector<Vector2> outline = f.Outline(art.HullOutline());
  auto* hullShape = root->AddComponent<PolygonCollider2D>();
  hullShape->SetPoints(outline);
  hullShape->friction = 0.4f;

  out.visual = Child("Tank Parts", root);
  auto* group = out.visual->AddComponent<SortingGroup>();
  group->sortingLayerName = TANKS_LAYER;
  out.attachments = Child("Attachments", root);

  // Pieces that simply vanish when the tank breaks.
  GameObject* destroyParts = Child("Destroy Objects", out.visual);
  if (art.hasDestroy) {
    GameObject* piece = Child("Hatch", destroyParts, f(art.destroyOffset));
    AddPicture(piece, f, art.folder + "/destroy", art.destroySize, art.destroyPivot, DESTROY_ORDER);
  }

  // Wheels, front first. Road wheels ride on sprung wheel joints; the raised end wheels that
  // carry the track round the front and back are pinned and turn at half speed.
  out.wheelsGroup = Child("Wheels", out.visual);
  const float colliderRadius = f.Units(WheelColliderRadius(art));
  const float tension = TrackTension(art);
  // A mirrored tank strings its track the other way round: back wheel first, and each arc
  // started where the mirrored arc of the right-facing tank ends.
  const size_t count = art.wheels.size();
  for (size_t n = 0; n < count; ++n) {
    const size_t i = def.mirrored ? count - 1 - n : n;
    const TankArtWheel& w = art.wheels[i];
    const Vector2 at = f(w.pos);
    GameObject* wheel = Child("Wheel", out.wheelsGroup, at);
    wheel->name = "Wheel " + std::to_string(i + 1);
    wheel->SetTag(def.partTag);
    SetLayer(wheel, layer);
    AddPicture(wheel, f, art.folder + "/wheel", art.wheelSize, {0.5f, 0.5f}, WHEEL_ORDER);
    auto* rb = wheel->AddComponent<Rigidbody2D>();
    rb->SetMass(std::max(1.0f, hullMass * WHEEL_MASS_SHARE));
    rb->SetAngularDrag(0.5f);
    auto* col = wheel->AddComponent<CircleCollider2D>();
    col->SetRadius(colliderRadius);
    col->friction = WHEEL_FRICTION;
    auto* options = wheel->AddComponent<TrackOptions>();
    options->type = TypeOf(w.trackType);
    options->tens_radius = tension;
    options->trackAngle =
        def.mirrored ? MirroredTrackAngle(w.trackAngle, TrackOptions::PointCount(options->type))
                     : w.trackAngle;

    const bool end = w.trackType != "bottom";
    if (end) {
      auto* hinge = root->AddComponent<HingeJoint2D>();
      hinge->connectedBody = rb;
      hinge->anchor = at;
      hinge->useMotor = true;
      hinge->motor = JointMotor2D{0, TankRunningGear::MOTOR_TORQUE};
      out.hingeJoints.push_back(hinge);
    } else {
      auto* joint = root->AddComponent<WheelJoint2D>();
      joint->connectedBody = rb;
      joint->anchor = at;
      joint->suspension.frequency = SUSPENSION_FREQUENCY;
      joint->suspension.dampingRatio = SUSPENSION_DAMPING;
      joint->suspension.angle = 90;
      joint->useMotor = true;
      joint->motor = JointMotor2D{0, TankRunningGear::MOTOR_TORQUE};
      out.wheelJoints.push_back(joint);
      if (!out.roadWheel) out.roadWheel = rb;
    }
  }
  if (!out.roadWheel && !art.wheels.empty())
    out.roadWheel =
        out.wheelsGroup->transform()->GetChild(0)->gameObject()->GetComponent<Rigidbody2D>();

  // The track: one looped strip through points that follow the wheels.
  // It snaps when the tank breaks: it lives with the pieces that vanish at once, rather than
  // stretching between wheels flying apart.
  GameObject* wheelPoints = Child("Wheel Points", destroyParts);
  GameObject* trackGo = Child("Track", destroyParts);
  auto* line = trackGo->AddComponent<LineRenderer>();
  line->useWorldSpace = true;
  line->loop = true;
  line->startWidth = line->endWidth = f.Units(art.trackWidth);
  line->texture = ArtLibrary::GetSprite(art.folder + "/tread", f.Units(art.trackWidth));
  line->textureMode = LineTextureMode::Tile;
  line->tileLength = f.Units(art.treadTileLength);
  line->sortingLayerName = TANKS_LAYER;
  line->sortingOrder = TRACK_ORDER;
  auto* track = trackGo->AddComponent<Track>();
  track->lr = line;
  out.trackLine = line;
  auto* trackMain = out.wheelsGroup->AddComponent<TrackMain>();
  trackMain->wheelPointTemplate = FindIfRegistered(BattleScene::WHEEL_POINT_TEMPLATE);
  trackMain->trackPointTemplate = FindIfRegistered(BattleScene::TRACK_POINT_TEMPLATE);
  trackMain->wheelsPoints = wheelPoints->transform();
  trackMain->track_obj = trackGo;

  // Turret with its gun pivots and muzzles.
  out.tower = Child("Tower", out.visual, f(art.towerOffset));
  AddPicture(out.tower, f, art.folder + "/tower", art.towerSize, art.towerPivot, TOWER_ORDER);
  auto* towerShape = out.tower->AddComponent<PolygonCollider2D>();
  towerShape->SetPoints(f.Outline(art.towerPolygon));
  towerShape->SetEnabled(false);
  float top = art.towerOffset.y + art.towerSize.y * (1 - art.towerPivot.y);
  for (size_t g = 0; g < art.guns.size(); ++g) {
    const TankArtGun& gun = art.guns[g];
    GameObject* gunGo = Child(g == 0 ? "Gun" : "Gun 2", out.tower, f(gun.offset - art.towerOffset));
    if (g > 1) gunGo->name = "Gun " + std::to_string(g + 1);
    // The barrel picture sits on a child of the turning pivot, so that it can kick back along
    // the barrel on each shot while the pivot keeps its aim.
    GameObject* barrel = Child("Barrel", gunGo);
    AddPicture(barrel, f, gun.file, gun.size, gun.pivot, GUN_ORDER);
    auto* recoil = gunGo->AddComponent<Animator>();
    recoil->runtimeAnimatorController = RecoilController(f.Units(gun.size.x) * f.sign);
    GameObject* muzzle = Child("FirePoint", gunGo, f(gun.MiddleMuzzle()));
    out.guns.push_back(gunGo->transform());
    out.recoils.push_back(recoil);
    out.firePoints.push_back(muzzle->transform());
    if (!out.firePoint) out.firePoint = muzzle->transform();
    top = std::max(top, gun.offset.y + gun.size.y / 2);
  }

  // The body picture; its outline only becomes solid when the wreck flies. It is the second
  // part: the biggest picture of the tank is the one watched for coming into view.
  out.body = Child("Body", out.visual);
  out.body->transform()->SetSiblingIndex(1);
  AddPicture(out.body, f, art.folder + "/body", art.bodySize, art.bodyPivot, BODY_ORDER);
  auto* bodyShape = out.body->AddComponent<PolygonCollider2D>();
  bodyShape->SetPoints(outline);
  bodyShape->SetEnabled(false);
  if (art.hasDestroy) top = std::max(top, art.destroyOffset.y + art.destroySize.y / 2);
  out.topY = f.Units(top);

  // Dust at the back and front wheels, exhaust at the back of the hull.
  GameObject* emitters = Child("Emitters", out.visual);
  const Vector2 frontWheel = f(art.wheels.front().pos);
  const Vector2 backWheel = f(art.wheels.back().pos);
  const float ground = f.Units(art.trackBottom);
  GameObject* back = Child("Back Dust", emitters, {backWheel.x, ground});
  back->transform()->SetLocalRotationZ(f.sign * 40);
  out.backDust = back->AddComponent<ParticleSystem>();
  Effects::ConfigureDust(*out.backDust);
  GameObject* front = Child("Front Dust", emitters, {frontWheel.x, ground});
  front->transform()->SetLocalRotationZ(-f.sign * 40);
  out.frontDust = front->AddComponent<ParticleSystem>();
  Effects::ConfigureDust(*out.frontDust);
  GameObject* exhaust =
      Child("Exhaust", emitters, f({-art.bodySize.x * 0.44f, art.bodySize.y * 0.3f}));
  exhaust->transform()->SetLocalRotationZ(f.sign * 30);
  out.smoke = exhaust->AddComponent<ParticleSystem>();
  Effects::ConfigureSmoke(*out.smoke);

  // Engine loops and the gun's shot, heard from where the tank is.
  GameAssets* assets = GameAssets::Instance.get();
  out.engineIdle = AddEngineSound(
      root, ClipOr(assets ? assets->engineIdleClip : nullptr, GameAssets::ENGINE_IDLE));
  out.engineMove = AddEngineSound(
      root, ClipOr(assets ? assets->engineMoveClip : nullptr, GameAssets::ENGINE_MOVE));
  const int shot = art.ShotClipIndex();
  AudioClipPtr shotClip;
  if (assets && shot < static_cast<int>(assets->gunShotClips.size()))
    shotClip = assets->gunShotClips[static_cast<size_t>(shot)];
  out.gunShot = root->AddComponent<AudioSource>();
  out.gunShot->clip = ClipOr(shotClip, GameAssets::GUN_SHOTS[shot]);
  out.gunShot->playOnAwake = false;
  out.gunShot->spatialBlend = 1;
  out.gunShot->minDistance = 8;
  out.gunShot->maxDistance = 35;
  return out;
}
