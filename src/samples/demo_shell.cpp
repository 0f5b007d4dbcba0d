/*
 * Turns the shell along its motion each frame until the first collision, which leaves a particle
 * burst and a sound behind and destroys the shell. Both effects live on objects of their own, so
 * they outlast it.
 */
#include "samples/demo_shell.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/art_library.h"
#include "platform/render/particle_system.h"
#include "samples/demo_sound.h"

void DemoShell::Start() {
  // Scheduled at the start, so a shell that never collides still goes.
  Destroy(gameObject(), lifetime);
}

void DemoShell::Update() {
  auto* rb = GetComponent<Rigidbody2D>();
  if (!rb) return;
  Vector2 v = rb->velocity();
  // Below 0.1 units per second (0.01 squared) the direction means little, so the last angle stays.
  if (v.sqrMagnitude() > 0.01f) transform()->SetRotationZ(std::atan2(v.y, v.x) * Rad2Deg);
}

void DemoShell::OnCollisionEnter2D(const Collision2D&) {
  // Further contacts reported before the object is gone must not burst again.
  if (landed_) return;
  landed_ = true;
  Burst();
  PlayDemoSoundAt("bulletHitPlatform", transform()->position(), 0.8f);
  Destroy(gameObject());
}

void DemoShell::Burst() {
  GameObject* go = GameObject::Create("Shell burst");
  go->transform()->SetLocalPosition(transform()->position());
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->sortingLayerName = "Effects";
  ps->looping = false;
  ps->duration = 1;
  ps->rateOverTime = 0;
  ps->maxParticles = 40;
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->startLifetime = {0.4f, 0.9f};
  ps->startSpeed = {1.5f, 5};
  ps->startSize = {0.25f, 0.7f};
  ps->angle = 70;
  ps->radius = 0.2f;
  ps->gravityModifier = 0.6f;
  ps->startColor = Color::FromBytes(255, 214, 120);
  ps->colorOverLifetime.colorKeys = {{0, Color::FromBytes(255, 240, 170)},
                                     {0.4f, Color::FromBytes(240, 130, 50)},
                                     {1, Color::FromBytes(110, 90, 80)}};
  ps->colorOverLifetime.alphaKeys = {{0, 1}, {0.6f, 0.8f}, {1, 0}};
  ps->sizeOverLifetime.keys = {{0, 0.6f}, {0.3f, 1}, {1, 1.6f}};
  ps->sprite = ArtLibrary::GetSprite("fx/puff", 0.6f);
  // One batch of 24, since the rate is zero.
  ps->Emit(24);
  // Outlasts the longest particle life, 0.9 s.
  Destroy(go, 1.2f);
}
