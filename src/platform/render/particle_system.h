#pragma once
// Dust, smoke, sparks and debris: a pool of particles emitted at a rate and in bursts, moved by
// their start velocity and gravity, sized and coloured over their life, drawn as sprites in one
// batch. The pool is sized once (maxParticles); emitting never allocates.

#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"
#include "platform/render/renderer2d.h"

/// A value picked uniformly in [min, max] for each new particle.
struct MinMaxFloat {
  float min = 0, max = 0;
  MinMaxFloat() = default;
  MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a plain number
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
  float Pick() const;
};

/// Piecewise linear curve over 0..1; no keys reads as 1 everywhere.
struct ParticleCurve {
  std::vector<std::pair<float, float>> keys;  // (time, value), by time
  float Evaluate(float t) const;
};

/// Colour and alpha keys over 0..1, interpolated linearly; no keys reads as opaque white.
struct ParticleGradient {
  std::vector<std::pair<float, Color>> colorKeys;  // alpha of these is ignored
  std::vector<std::pair<float, float>> alphaKeys;
  Color Evaluate(float t) const;
};

struct ParticleBurst {
  /// Seconds into each cycle.
  float time = 0;
  int count = 0;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleEmitterShape {
  /// From a line of length 2 radius across the object, along its up axis, within +-angle.
  Cone,
  /// From anywhere inside a circle of that radius, straight outwards.
  Circle,
};

struct Particle {
  Vector2 position, velocity;  // world or local, by simulation space
  float rotation = 0;          // degrees
  float size = 1;
  Color color;
  float lifetime = 1, age = 0;
};

class ParticleSystem : public Cloneable<ParticleSystem, Renderer> {
 public:
  // Main.
  /// Seconds of one emission cycle.
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  MinMaxFloat startLifetime{5};
  MinMaxFloat startSpeed{5};
  MinMaxFloat startSize{1};
  /// Degrees.
  MinMaxFloat startRotation{0};
  Color startColor = Color::white();
  /// Multiplies world gravity (0, -9.81).
  float gravityModifier = 0;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  // Emission.
  /// Particles per second of game time; read every step, so it may change at any moment.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  // Shape.
  ParticleEmitterShape shape = ParticleEmitterShape::Cone;
  /// Cone half-angle in degrees.
  float angle = 25;
  float radius = 1;
  // Over the particle's life (0 at birth, 1 at death).
  ParticleCurve sizeOverLifetime;
  ParticleGradient colorOverLifetime;
  // Look. Null sprite draws a soft round dot.
  SpritePtr sprite;
  BlendMode blend = BlendMode::Alpha;

  void Play();
  /// Stops emitting; live particles play out.
  void Stop();
  /// Removes every live particle.
  void Clear();
  /// Emits n particles now (also while stopped), up to the pool's size.
  void Emit(int n);
  /// Playing: emitting, or a finished one-shot whose particles still live.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current cycle.
  float time() const { return cycleTime_; }
  /// Advances by dt game seconds (Update does this with Time::deltaTime).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  Bounds bounds() const override;
  void Draw(const RenderView& view) override;

 private:
  void EmitOne();
  void EmitBurstsIn(float from, float to);
  std::vector<Particle> particles_;
  std::vector<Vertex2D> verts_;
  std::vector<int> indices_;
  bool playing_ = false, emitting_ = false;
  float cycleTime_ = 0;
  double rateCarry_ = 0;
};
