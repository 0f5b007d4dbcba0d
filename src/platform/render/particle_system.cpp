/*
 * Runs a pool of particles from emission to drawing. Simulate first ages and moves the living,
 * then emits for the elapsed time, so new particles stay at age 0 and at their start position
 * until the next call. Emission follows a cycle clock and carries fractions of a particle over
 * between steps. World-space particles are transformed once at birth; local ones stay in the
 * object's space and are transformed in bounds and Draw.
 */
#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/art_library.h"

float MinMaxFloat::Pick() const {
  // Equal ends skip the random call, so a constant takes nothing from the random sequence.
  return min == max ? min : Random::Float(min, max);
}

float ParticleCurve::Evaluate(float t) const {
  if (keys.empty()) return 1;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].first) {
      // Keys must be sorted by time. With keys (0.5, 2) and (1, 0), t = 0.75 gives f = 0.5 and a
      // value of 1. Outside the keys the nearest end value holds.
      float span = keys[i].first - keys[i - 1].first;
      float f = span > 0 ? (t - keys[i - 1].first) / span : 1;
      return Mathf::LerpUnclamped(keys[i - 1].second, keys[i].second, f);
    }
  return keys.back().second;
}

namespace {
template <class T, class Mix>
T Keyed(const std::vector<std::pair<float, T>>& keys, float t, T none, Mix mix) {
  if (keys.empty()) return none;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].first) {
      float span = keys[i].first - keys[i - 1].first;
      return mix(keys[i - 1].second, keys[i].second, span > 0 ? (t - keys[i - 1].first) / span : 1);
    }
  return keys.back().second;
}
}  // namespace

Color ParticleGradient::Evaluate(float t) const {
  Color c = Keyed(colorKeys, t, Color::white(),
                  [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
  // Replaces whatever alpha the colour keys produced; the two key lists may use different times.
  c.a = Keyed(alphaKeys, t, 1.0f, [](float a, float b, float f) { return a + (b - a) * f; });
  return c;
}

void ParticleSystem::Awake() {
  // The clamp matters: a negative limit cast to size_t would ask for an enormous pool.
  particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime);
}

void ParticleSystem::Play() {
  // Play during emission leaves the cycle where it is; after Stop it starts a new one, and
  // particles still alive stay.
  if (!emitting_) {
    cycleTime_ = 0;
    rateCarry_ = 0;
  }
  playing_ = emitting_ = true;
  if (particles_.capacity() < static_cast<size_t>(std::max(0, maxParticles)))
    particles_.reserve(static_cast<size_t>(maxParticles));
}

void ParticleSystem::Stop() {
  // playing_ stays set until Simulate finds the pool empty.
  emitting_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int n) {
  for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // A full pool drops the particle for good: Simulate has already taken it off rateCarry_.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  float speed = startSpeed.Pick();
  Vector2 dir;
  if (shape == ParticleEmitterShape::Circle) {
    Vector2 in = Random::InsideUnitCircle();
    p.position = in * radius;
    // A point almost at the centre has no usable direction, so it goes up.
    dir = in.sqrMagnitude() > 1e-8f ? in.normalized() : Vector2{0, 1};
  } else {
    p.position = {Random::Float(-radius, radius), 0};
    float a = Random::Float(-angle, angle) * Deg2Rad;
    dir = {-std::sin(a), std::cos(a)};  // tilted from up by a, counter-clockwise positive
  }
  p.velocity = dir * speed;
  if (simulationSpace == ParticleSimulationSpace::World && transform()) {
    Affine m = transform()->localToWorld();
    p.position = m.Apply(p.position);
    p.velocity = Vector2(m.ApplyVector(p.velocity));
  }
  // Keeps the division by lifetime in Draw away from zero.
  p.lifetime = std::max(1e-4f, startLifetime.Pick());
  p.size = startSize.Pick();
  p.rotation = startRotation.Pick();
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::EmitBurstsIn(float from, float to) {
  // A burst at the very start of a cycle goes off on the first step of it.
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move what lives; swap-remove the dead.
  Vector2 g{0, -9.81f * gravityModifier};
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, since the moved one has not been stepped
      // yet. Pool order is therefore not birth order.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes before position. From rest with gravityModifier 1 and dt 0.1, velocity
    // becomes -0.981 and the particle falls 0.0981 in this step.
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  // Must come before the loop: a looping cycle of zero length would give steps of 0 and remaining
  // would never run out.
  if (emitting_ && duration <= 0) {
    // A cycle of no length: only its bursts at time 0, once.
    EmitBurstsIn(0, 1e-6f);
    emitting_ = false;
  }
  float remaining = dt;
  while (emitting_ && remaining > 0) {
    // Cuts the time at the end of the cycle. With duration 5, cycleTime_ 4.9 and dt 0.3, a looping
    // system takes a step of 0.1, wraps, then one of 0.2.
    float step = std::min(remaining, duration - cycleTime_);
    float from = cycleTime_;
    cycleTime_ += step;
    remaining -= step;
    rateCarry_ += static_cast<double>(std::max(0.0f, rateOverTime)) * step;
    // The small allowance keeps 60 steps of 1/60 s at 10 per second at exactly 10.
    int n = static_cast<int>(std::floor(rateCarry_ + 1e-6));
    // Can go slightly below 0 when the allowance rounded up; the small debt is carried along, so
    // the count does not drift.
    rateCarry_ -= n;
    Emit(n);
    EmitBurstsIn(from, cycleTime_);
    if (cycleTime_ >= duration) {
      if (looping)
        cycleTime_ = 0;
      else
        emitting_ = false;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
  Bounds b;
  if (particles_.empty()) return b;
  bool local = simulationSpace == ParticleSimulationSpace::Local && transform();
  Affine m = local ? transform()->localToWorld() : Affine{};
  float biggest = 0;
  for (const Particle& p : particles_) {
    b.Encapsulate(local ? Vector2(m.Apply(p.position)) : p.position);
    biggest = std::max(biggest, p.size);
  }
  Vector3 lossy = local ? transform()->lossyScale() : Vector3::one();
  float scale = local ? std::max(std::fabs(lossy.x), std::fabs(lossy.y)) : 1.0f;
  // A square of size 2 turned by 45 degrees reaches 1.41 from its centre; the margin here is 1.5.
  b.Expand(biggest * scale * 0.75f);  // half a size, and room for rotation and size growth
  return b;
}

void ParticleSystem::Draw(const RenderView& view) {
  if (particles_.empty()) return;
  SpritePtr look = sprite;
  if (!look) {
    ArtShape dot;
    dot.center = {32, 32};
    dot.radius = 31;
    dot.softEdge = true;
    look = ArtLibrary::GetShapeSprite("particle/soft-dot", {dot}, 64, 64, 64);
  }
  TexturePtr tex = look ? look->texture : nullptr;
  float tw = tex ? static_cast<float>(tex->width()) : 1,
        th = tex ? static_cast<float>(tex->height()) : 1;
  // Texels to texture fractions: a rect starting at x = 64 in a texture 256 wide gives u = 0.25.
  Rect uv = tex ? Rect{look->rect.x / tw, look->rect.y / th, look->rect.width / tw,
                       look->rect.height / th}
                : Rect{0, 0, 1, 1};
  bool local = simulationSpace == ParticleSimulationSpace::Local && transform();
  Affine m = local ? transform()->localToWorld() : Affine{};
  verts_.clear();
  indices_.clear();
  for (const Particle& p : particles_) {
    float life = p.age / p.lifetime;
    float half = 0.5f * p.size * sizeOverLifetime.Evaluate(life);
    Color c = p.color * colorOverLifetime.Evaluate(life);
    if (c.a <= 0 || half <= 0) continue;
    float r = p.rotation * Deg2Rad, cs = std::cos(r) * half, sn = std::sin(r) * half;
    // The quad's two half axes, already scaled by half, so the corners are plain sums and
    // differences.
    Vector2 ax{cs, sn}, ay{-sn, cs};
    Vector2 corners[4] = {p.position - ax + ay, p.position + ax + ay, p.position + ax - ay,
                          p.position - ax - ay};
    Vector2 uvs[4] = {{uv.x, uv.y},
                      {uv.x + uv.width, uv.y},
                      {uv.x + uv.width, uv.y + uv.height},
                      {uv.x, uv.y + uv.height}};
    int base = static_cast<int>(verts_.size());
    for (int k = 0; k < 4; ++k) {
      // Corners are transformed, not just the centre, so the object's rotation and scale shape the
      // quad as well.
      Vector2 w = local ? Vector2(m.Apply(corners[k])) : corners[k];
      verts_.push_back({view.ToPixel(w), c, uvs[k]});
    }
    // Two triangles sharing the diagonal from base to base + 2. base comes from verts_ because
    // skipped particles add no vertices.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (indices_.empty()) return;
  view.renderer->DrawTriangles(tex, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                               static_cast<int>(indices_.size()), blend);
}
