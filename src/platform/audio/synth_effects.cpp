/*
 * Runs a clip's effects over its interleaved samples, one channel at a time. ApplyEffects puts a
 * copy of a loop's end in front of it when the effects ring on, runs the effects in their listed
 * order on each channel, and copies the clip itself back. Delay lines and filter memories belong
 * to a single call and start silent, so the channels share no state and may run on two threads.
 */
#include "platform/audio/synth_effects.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/audio/audio_clip.h"

namespace {
constexpr double RATE = AudioClip::FREQUENCY;
constexpr double TWO_PI = 6.283185307179586;

// One channel of interleaved samples, walked with a stride.
struct Lane {
  // Points at the channel's first sample, so copies of a Lane write to the same clip. With stride
  // 2, frame 3 of the right channel is sample 1 + 3 * 2 = 7.
  float* data;
  size_t frames;
  int stride;
  float& operator[](size_t i) { return data[i * stride]; }
};

void Delay(Lane x, const SoundEffect& e) {
  // At least one frame, since the loop reads and writes line[0] at once.
  size_t d = std::max<size_t>(1, static_cast<size_t>(e.time * RATE));
  std::vector<float> line(d, 0.0f);
  size_t pos = 0;
  for (size_t i = 0; i < x.frames; ++i) {
    float echo = line[pos];
    // The slot is read before it is overwritten, so it holds the sound of d frames ago. The dry
    // sample is stored before the echo is mixed in; mix therefore scales the echoes without
    // changing how fast they fade. With mix 0.25 and feedback 0.3 they come at 0.25, 0.075,
    // 0.0225.
    line[pos] = x[i] + e.feedback * echo;
    if (++pos == d) pos = 0;
    x[i] += e.mix * echo;
  }
}

struct Comb {
  std::vector<float> buf;
  size_t pos = 0;
  float store = 0;
  float Process(float in, float feedback, float damp) {
    float out = buf[pos];
    // A low pass within the feedback path: the higher damp is, the faster high tones fade on each
    // round.
    store = out * (1 - damp) + store * damp;
    buf[pos] = in + store * feedback;
    if (++pos == buf.size()) pos = 0;
    return out;
  }
};

struct Allpass {
  std::vector<float> buf;
  size_t pos = 0;
  float Process(float in) {
    float b = buf[pos];
    float out = b - in;
    buf[pos] = in + b * 0.5f;
    if (++pos == buf.size()) pos = 0;
    return out;
  }
};

// A small Schroeder room: parallel damped combs into two all-passes; the right channel uses
// slightly longer lines so the room sounds wide.
void Reverb(Lane x, const SoundEffect& e, int offset) {
  static const int COMBS[4] = {1116, 1277, 1422, 1557};
  static const int PASSES[2] = {556, 341};
  // Room 0..1 gives line lengths of 0.6 to 1.4 times the table and feedback of 0.7 to 0.95, below
  // 1 so that the ringing dies out.
  float scale = 0.6f + 0.8f * e.room;
  float feedback = 0.7f + 0.25f * e.room;
  float damp = 0.1f + 0.6f * e.damp;
  Comb combs[4];
  Allpass passes[2];
  for (int i = 0; i < 4; ++i)
    combs[i].buf.assign(static_cast<size_t>((COMBS[i] + offset) * scale), 0);
  for (int i = 0; i < 2; ++i) passes[i].buf.assign(static_cast<size_t>(PASSES[i] + offset), 0);
  for (size_t i = 0; i < x.frames; ++i) {
    float in = x[i] * 0.12f;
    float wet = 0;
    for (auto& c : combs) wet += c.Process(in, feedback, damp);
    for (auto& a : passes) wet = a.Process(wet);
    // The dry sound drops by only half the mix: at mix 1 half of it remains beside the full wet
    // sound.
    x[i] = x[i] * (1 - e.mix * 0.5f) + wet * e.mix;
  }
}

void Lowpass(Lane x, float cutoff) {
  // The cutoff is held to 0.45 of the sample rate. The result is the share of the remaining
  // distance that y moves each frame.
  float a =
      static_cast<float>(1.0 - std::exp(-TWO_PI * std::min<double>(cutoff, RATE * 0.45) / RATE));
  float y = 0;
  for (size_t i = 0; i < x.frames; ++i) x[i] = y += a * (x[i] - y);
}

void Highpass(Lane x, float cutoff) {
  float a = static_cast<float>(1.0 / (1.0 + TWO_PI * cutoff / RATE));
  float y = 0, prev = 0;
  for (size_t i = 0; i < x.frames; ++i) {
    float in = x[i];
    // Follows only changes of the input, so a constant level fades to zero. The input is kept in
    // prev because x[i] is overwritten.
    y = a * (y + in - prev);
    prev = in;
    x[i] = y;
  }
}

void Apply(const SoundEffect& e, Lane x, int channel) {
  switch (e.type) {
    case EffectType::Delay:
      Delay(x, e);
      break;
    case EffectType::Reverb:
      Reverb(x, e, channel * 23);
      break;
    case EffectType::Lowpass:
      Lowpass(x, e.cutoff);
      break;
    case EffectType::Highpass:
      Highpass(x, e.cutoff);
      break;
    case EffectType::Distortion: {
      // Scales so that an input of 1 comes out as 1. Drive 0 still bends the curve: 0.5 becomes
      // about 0.61.
      float norm = std::tanh(1 + e.drive);
      for (size_t i = 0; i < x.frames; ++i) x[i] = std::tanh(x[i] * (1 + e.drive)) / norm;
      break;
    }
    case EffectType::Gain:
      for (size_t i = 0; i < x.frames; ++i) x[i] *= e.gain;
      break;
  }
}
}  // namespace

float EffectTail(const SoundEffect& e) {
  switch (e.type) {
    case EffectType::Delay: {
      // Counts the repeats until an echo falls to a thousandth: time 0.25 and feedback 0.5 give
      // about 0.25 * 11 = 2.7 seconds. The floor keeps the logarithm finite at feedback 0.
      float fb = std::max(e.feedback, 0.05f);
      return std::min(6.0f, e.time * (1 + std::log(0.001f) / std::log(fb)));
    }
    case EffectType::Reverb:
      return 0.5f + 2.5f * e.room;
    default:
      return 0;
  }
}

// The number of samples never changes, so a tail past the end of a one-shot clip is heard only if
// the caller left room for it.
void ApplyEffects(const std::vector<SoundEffect>& effects, int channels, bool loop,
                  std::vector<float>* samples) {
  if (effects.empty() || samples->empty()) return;
  const size_t ch = static_cast<size_t>(channels);
  const size_t frames = samples->size() / ch;
  // A loop is preceded by its own end, as long as the effects ring on, so what carries over
  // the loop point is already sounding at the start.
  size_t preroll = 0;
  if (loop) {
    float tail = 0;
    for (const SoundEffect& e : effects) tail += EffectTail(e);
    // Tails add up because each effect feeds the next. At most one whole pass of the clip goes in
    // front.
    preroll = std::min(frames, static_cast<size_t>(tail * RATE));
  }
  std::vector<float> work;
  std::vector<float>* target = samples;
  if (preroll > 0) {
    work.reserve((preroll + frames) * ch);
    size_t from = frames - preroll;
    work.insert(work.end(), samples->begin() + static_cast<long>(from * ch), samples->end());
    work.insert(work.end(), samples->begin(), samples->end());
    target = &work;
  }
  size_t total = target->size() / ch;
  // Channels are independent: a long stereo clip runs its right channel alongside.
  auto chain = [&](int c) {
    for (const SoundEffect& e : effects) Apply(e, Lane{target->data() + c, total, channels}, c);
  };
  if (channels == 2 && total > static_cast<size_t>(RATE)) {
    std::thread right(chain, 1);
    chain(0);
    // Both channels must be finished before the copy below reads them.
    right.join();
  } else {
    for (int c = 0; c < channels; ++c) chain(c);
  }
  if (preroll > 0)
    std::copy(work.begin() + static_cast<long>(preroll * ch), work.end(), samples->begin());
}
