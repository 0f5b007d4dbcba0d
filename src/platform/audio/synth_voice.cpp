/*
 * Renders one sound part into mono samples. RenderVoice runs an oscillator or noise through the
 * filters and drive, then applies envelope, gain and tremolo, frame by frame. RenderLoopLayer
 * changes a copy of the part to suit the loop's length, has RenderVoice make slightly more than
 * one pass, and blends the surplus into the start. Noise depends only on the seed, so a repeated
 * call gives the same samples. The part's start and pan are not applied here.
 */
#include "platform/audio/synth_voice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace {
constexpr double RATE = AudioClip::FREQUENCY;
constexpr double TWO_PI = 6.283185307179586;

// Small, fast and the same everywhere: xorshift64*.
struct Noise {
  uint64_t s;
  // A state of zero would yield zeros for ever, so seed 0 is replaced.
  explicit Noise(uint64_t seed) : s(seed ? seed : 0x2545F4914F6CDD1Dull) {}
  float Next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    uint64_t v = s * 0x2545F4914F6CDD1Dull;
    // The top 53 bits, as many as a double holds exactly, are scaled to the range -1 to 1.
    return static_cast<float>(static_cast<double>(v >> 11) * (2.0 / 9007199254740992.0) - 1.0);
  }
};

// Softens the jumps of saw and square so high notes do not alias into a buzz.
double PolyBlep(double t, double dt) {
  // t is the phase and dt its step per frame. The correction is non-zero only within one step of
  // the wrap, running from 0 up to 1 before it and from -1 back to 0 after it.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Oscillator(Waveform w, double phase, double dt, float duty) {
  switch (w) {
    case Waveform::Sine:
      return std::sin(TWO_PI * phase);
    case Waveform::Saw:
      return 2 * phase - 1 - PolyBlep(phase, dt);
    case Waveform::Square: {
      double v = phase < duty ? 1 : -1;
      v += PolyBlep(phase, dt);
      // Shifts the phase so that the falling edge at duty lands on 0, where PolyBlep expects a
      // jump.
      v -= PolyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
      return v;
    }
    case Waveform::Triangle:
      // Runs from 1 at phase 0 to -1 at phase 0.5 and back; it has no jump to soften.
      return 4 * std::fabs(phase - 0.5) - 1;
    default:
      return 0;
  }
}

float Shape(float x, float curve) {
  return curve == 1 ? x : std::pow(x, curve);
}

// Rounds a rate so a whole number of cycles fits in the loop.
float CloseCycles(float hz, double seconds) {
  // Zero means off and stays so. Otherwise at least one cycle is kept: 440.3 Hz over 0.5 seconds
  // is 220.15 cycles, rounded to 220, so 440 Hz.
  if (hz <= 0) return hz;
  return static_cast<float>(std::max(1.0, std::round(hz * seconds)) / seconds);
}
}  // namespace

float EnvelopeLevel(const Envelope& e, float t, float held) {
  auto hold = [&](float x) {
    if (x < e.attack) return x / e.attack;
    x -= e.attack;
    // Halfway through the decay to a sustain of 0.4, curve 1 gives 0.7 and curve 2 gives 0.55. A
    // decay of 0 never gets here, so nothing is divided by zero.
    if (x < e.decay) return 1 - (1 - e.sustain) * (1 - Shape(1 - x / e.decay, e.curve));
    return e.sustain;
  };
  if (t < held) return hold(t);
  // The release starts from the level actually reached: held for half its attack, a note fades
  // from 0.5, not from the sustain level.
  float start = held > 0 ? hold(held) : 0.0f;
  if (e.release <= 0) return 0;
  float x = (t - held) / e.release;
  return x >= 1 ? 0.0f : start * Shape(1 - x, e.curve);
}

void RenderVoice(const SoundPart& p, uint64_t seed, std::vector<float>* out) {
  const int n = std::max(0, static_cast<int>(std::ceil((p.duration + p.env.release) * RATE)));
  out->assign(static_cast<size_t>(n), 0.0f);
  Noise noise(seed);
  const bool slides = p.freqEnd > 0 && p.freqEnd != p.freq;
  // At least one frame, as it divides the exponent below.
  const double slideFrames = std::max(1.0, (p.slideTime > 0 ? p.slideTime : p.duration) * RATE);
  // A constant factor per frame makes the slide even in pitch: 440 to 880 Hz passes 622 Hz
  // halfway.
  const double slideStep = slides ? std::pow(p.freqEnd / p.freq, 1.0 / slideFrames) : 1.0;
  const double spread = p.detune > 0 ? std::pow(2.0, p.detune / 1200.0) : 1.0;
  const bool twoVoices =
      p.detune > 0 && p.wave != Waveform::Noise && p.wave != Waveform::BrownNoise;
  // The second voice starts a quarter cycle on, so the two do not begin in step.
  double freq = p.freq, phaseA = 0, phaseB = 0.25;
  float brown = 0;
  float lp[4] = {0, 0, 0, 0};
  float hpOut = 0, hpIn = 0;
  const float hpA =
      p.highpass > 0 ? static_cast<float>(1.0 / (1.0 + TWO_PI * p.highpass / RATE)) : 0;
  const int poles = std::clamp(p.poles, 1, 4);
  float lpA = 1;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i / RATE);
    double f = freq;
    // Bends a copy of the frequency, so the vibrato does not build up in the slide.
    if (p.vibratoDepth > 0)
      f *= std::exp2(p.vibratoDepth * std::sin(TWO_PI * p.vibratoRate * t) / 12.0);
    double v;
    if (p.wave == Waveform::Noise) {
      v = noise.Next();
    } else if (p.wave == Waveform::BrownNoise) {
      brown = (brown + 0.04f * noise.Next()) * 0.995f;  // leaky, so it never drifts away
      v = brown * 4.0f;
    } else if (twoVoices) {
      double fa = f / spread, fb = f * spread;
      v = 0.5 * (Oscillator(p.wave, phaseA, fa / RATE, p.duty) +
                 Oscillator(p.wave, phaseB, fb / RATE, p.duty));
      phaseA += fa / RATE;
      phaseB += fb / RATE;
      phaseA -= std::floor(phaseA);
      phaseB -= std::floor(phaseB);
    } else {
      v = Oscillator(p.wave, phaseA, f / RATE, p.duty);
      phaseA += f / RATE;
      phaseA -= std::floor(phaseA);
    }
    if (slides && i < slideFrames) freq *= slideStep;
    float s = static_cast<float>(v);
    if (p.lowpass > 0) {
      // The coefficient is renewed every 32 frames to spare the costly pow and exp; frame 0 sets
      // it before its first use. The sweep is even in pitch: from 8000 to 2000 Hz it passes 4000
      // halfway.
      if ((i & 31) == 0) {
        double c = p.lowpass;
        if (p.lowpassEnd > 0) c *= std::pow(p.lowpassEnd / p.lowpass, static_cast<double>(i) / n);
        lpA = static_cast<float>(1.0 - std::exp(-TWO_PI * std::min(c, RATE * 0.45) / RATE));
      }
      for (int k = 0; k < poles; ++k) {
        lp[k] += lpA * (s - lp[k]);
        s = lp[k];
      }
    }
    if (p.highpass > 0) {
      float y = hpA * (hpOut + s - hpIn);
      hpIn = s;
      hpOut = y;
      s = y;
    }
    // Drive comes before the envelope, so a note keeps its degree of distortion as it fades.
    if (p.drive > 0) s = std::tanh(s * (1 + p.drive)) / std::tanh(1 + p.drive);
    float amp = EnvelopeLevel(p.env, t, p.duration) * p.gain;
    if (p.tremoloDepth > 0)
      amp *= 1 - p.tremoloDepth *
                     (0.5f + 0.5f * static_cast<float>(std::sin(TWO_PI * p.tremoloRate * t)));
    (*out)[static_cast<size_t>(i)] = s * amp;
  }
}

// Needs frames above zero, since the cycle counts are divided by the loop's seconds.
void RenderLoopLayer(const SoundPart& part, int frames, uint64_t seed, std::vector<float>* out) {
  const double seconds = frames / RATE;
  SoundPart p = part;
  p.freq = CloseCycles(p.freq, seconds);
  p.vibratoRate = CloseCycles(p.vibratoRate, seconds);
  p.tremoloRate = CloseCycles(p.tremoloRate, seconds);
  if (p.detune > 0) {
    // Both chorus voices must close their cycles too: pick the detune that makes them whole.
    double up = CloseCycles(static_cast<float>(p.freq * std::pow(2.0, p.detune / 1200.0)), seconds);
    p.detune = static_cast<float>(1200.0 * std::log2(up / p.freq));
  }
  p.freqEnd = 0;  // a slide cannot come back round
  p.env.release = 0;
  // 0.05 seconds, but no more than a quarter of the loop, and at least one frame because the
  // weights divide by it.
  const int fade = std::max(1, std::min(frames / 4, static_cast<int>(0.05 * RATE)));
  // With no release the envelope is silent once the held time ends, so an extra millisecond keeps
  // the last frames sounding; the resize below cuts it off.
  p.duration = static_cast<float>((frames + fade) / RATE) + 0.001f;
  std::vector<float> raw;
  RenderVoice(p, seed, &raw);
  raw.resize(static_cast<size_t>(frames + fade), 0.0f);
  out->assign(static_cast<size_t>(frames), 0.0f);
  const bool noisy = p.wave == Waveform::Noise || p.wave == Waveform::BrownNoise;
  // The loop's start takes over from what would follow its end, so the seam is continuous;
  // noise keeps its power through the crossfade.
  for (int i = 0; i < frames; ++i) {
    float s = raw[static_cast<size_t>(i)];
    if (i < fade) {
      float w = static_cast<float>(i) / fade;
      // At the middle of the fade straight weights of 0.5 would halve the power of unrelated
      // noise; roots of about 0.71 keep it, as their squares add up to 1.
      float wIn = noisy ? std::sqrt(w) : w;
      float wOut = noisy ? std::sqrt(1 - w) : 1 - w;
      // Frame 0 is wholly raw[frames], the sample that follows the loop's last one; from frame
      // fade on the layer is unmixed.
      s = s * wIn + raw[static_cast<size_t>(i + frames)] * wOut;
    }
    (*out)[static_cast<size_t>(i)] = s;
  }
}
