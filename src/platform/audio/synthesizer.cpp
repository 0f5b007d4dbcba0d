/*
 * Turns a sound recipe into a finished clip of interleaved float samples. A sequence is first
 * expanded from its note text into timed parts, which join the recipe's own; each part is then
 * rendered to mono, panned and added into one mix. Effects, gain, normalizing and, for clips that
 * do not loop, trimming and fading work on the finished mix in that order. Large recipes are mixed
 * on several threads, each writing only to its own buffer until all have joined.
 */
#include "platform/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>

#include "platform/audio/synth_effects.h"
#include "platform/audio/synth_voice.h"

namespace {
constexpr float RATE = static_cast<float>(AudioClip::FREQUENCY);

// A constant, not the machine's core count: float sums depend on the order of addition, and this
// number decides how parts are grouped.
constexpr int WORKERS = 4;

// Adds to buf instead of overwriting it, so two threads must never share one; voice is scratch
// space that a worker reuses from part to part.
void MixPart(const SoundPart& p, size_t index, const SoundRecipe& r, float length, int frames,
             int channels, std::vector<float>* voice, std::vector<float>* buf) {
  // The index is the part's place in the whole list, so equal parts get different noise and the
  // grouping into workers does not change it. The unsigned arithmetic wraps on overflow.
  uint64_t seed = r.seed * 0x9E3779B97F4A7C15ull + (index + 1) * 0xD1B54A32D192ED03ull;
  bool spansLoop = r.loop && p.start <= 0 && p.start + p.duration >= length - 1e-4f;
  if (spansLoop)
    RenderLoopLayer(p, frames, seed, voice);
  else
    RenderVoice(p, seed, voice);
  // Balance: the near side full, the far side turned down.
  float gl = channels == 2 ? std::min(1.0f, 1 - p.pan) : 1.0f;
  // A pan of 0.5 gives left 0.5 and right 1; -1 silences the right. Mono ignores pan.
  float gr = std::min(1.0f, 1 + p.pan);
  long startFrame = spansLoop ? 0 : std::lround(p.start * RATE);
  for (size_t k = 0; k < voice->size(); ++k) {
    long f = startFrame + static_cast<long>(k);
    // In a loop of 1000 frames, a sample due at frame 1003 is added to frame 3; a one-shot clip
    // drops it.
    if (f >= frames) {
      if (!r.loop) break;
      f %= frames;  // tails of the last notes sound again under the first ones
    }
    size_t o = static_cast<size_t>(f) * channels;
    (*buf)[o] += (*voice)[k] * gl;
    if (channels == 2) (*buf)[o + 1] += (*voice)[k] * gr;
  }
}

bool ParseToken(const std::string& token, std::vector<std::string>* notes, float* beats,
                float* velocity) {
  size_t colon = token.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string head = token.substr(0, colon);
  std::string tail = token.substr(colon + 1);
  *velocity = 1;
  size_t at = tail.find('@');
  // std::stof throws when there is no number or it is out of range. It also stops quietly at
  // trailing text, so the used count must match the whole piece: "1abc" is refused.
  try {
    size_t used = 0;
    if (at != std::string::npos) {
      *velocity = std::stof(tail.substr(at + 1), &used);
      if (used != tail.size() - at - 1 || *velocity < 0) return false;
      tail = tail.substr(0, at);
    }
    *beats = std::stof(tail, &used);
    if (used != tail.size() || !(*beats > 0)) return false;
  } catch (const std::exception&) {
    return false;
  }
  notes->clear();
  std::stringstream s(head);
  std::string n;
  while (std::getline(s, n, '+')) {
    if (n != "r" && n != "x" && NoteFrequency(n) <= 0) return false;
    notes->push_back(n);
  }
  return !notes->empty();
}
}  // namespace

// Keeps time in beats and converts only when a part is written. Parts are appended, and those
// added before an unreadable token stay in the list on failure.
bool Synthesizer::ExpandSequence(const SoundSequence& seq, std::vector<SoundPart>* parts,
                                 float* seconds, std::string* error) {
  float beatSec = 60.0f / seq.tempo;
  float longest = 0;
  for (size_t ti = 0; ti < seq.tracks.size(); ++ti) {
    const SequenceTrack& tr = seq.tracks[ti];
    const SoundPart& inst = seq.instruments.at(tr.instrument);
    float t = tr.offset;
    std::vector<std::string> notes;
    for (int rep = 0; rep < tr.repeat; ++rep) {
      std::stringstream s(tr.notes);
      std::string token;
      while (s >> token) {
        float beats = 0, velocity = 1;
        if (!ParseToken(token, &notes, &beats, &velocity)) {
          if (error)
            *error = "sequence.tracks[" + std::to_string(ti) + "].notes: cannot read '" + token +
                     "' (like C5:1, C4+E4:2, r:0.5, x:1@0.7)";
          return false;
        }
        // Swing pushes every second eighth a little late.
        float at = t;
        // Swing tests for odd eighths: beat 1.5 is eighth 3, so a swing of 0.2 moves it to 1.6.
        // Only at moves, not t, so later notes do not drift.
        float eighth = t * 2;
        if (seq.swing > 0 && std::fabs(eighth - std::round(eighth)) < 1e-3f &&
            static_cast<long>(std::lround(eighth)) % 2 == 1)
          at += seq.swing * 0.5f;
        for (const std::string& n : notes) {
          if (n == "r") continue;
          SoundPart p = inst;
          p.start = at * beatSec;
          // The gate shortens or stretches the sound, while t still advances by the full beats.
          p.duration = beats * beatSec * tr.gate;
          if (n != "x" && !inst.fixedPitch) {
            p.freq = NoteFrequency(n);
            // A slide of 12 semitones doubles the frequency and -12 halves it.
            p.freqEnd =
                inst.slideSemitones != 0 ? p.freq * std::pow(2.0f, inst.slideSemitones / 12.0f) : 0;
          }
          p.gain = inst.gain * tr.gain * velocity;
          p.pan = std::clamp(inst.pan + tr.pan, -1.0f, 1.0f);
          parts->push_back(p);
        }
        t += beats;
      }
    }
    longest = std::max(longest, t);
  }
  *seconds = (seq.beats > 0 ? seq.beats : longest) * beatSec;
  return true;
}

AudioClipPtr Synthesizer::Render(const SoundRecipe& r, std::string* error) {
  std::vector<SoundPart> parts = r.parts;
  float seqSeconds = 0;
  if (r.sequence && !ExpandSequence(*r.sequence, &parts, &seqSeconds, error)) return nullptr;

  const int channels = std::clamp(r.channels, 1, 2);
  float length = r.length;
  // A loop without its own length takes the sequence's; whatever is still zero is measured from
  // the parts' ends and the effect tails.
  if (length <= 0 && r.loop) length = seqSeconds;
  bool measured = length <= 0;
  if (measured) {
    for (const SoundPart& p : parts)
      length = std::max(length, p.start + p.duration + p.env.release);
    float tail = 0;
    for (const SoundEffect& e : r.effects) tail += EffectTail(e);
    length += tail;
  }
  const int frames = std::max(1, static_cast<int>(std::lround(length * RATE)));
  std::vector<float> buf(static_cast<size_t>(frames) * channels, 0.0f);

  // Long recipes (the music) are shared out over a fixed number of workers, each mixing its
  // own parts; the workers' mixes are summed in order, so every machine gets the same samples.
  const int groups = parts.size() >= 16 ? WORKERS : 1;
  std::vector<std::vector<float>> mixes(static_cast<size_t>(groups - 1));
  auto mixGroup = [&](int g, std::vector<float>* into) {
    std::vector<float> voice;
    // With four groups, group 1 takes parts 1, 5, 9 and so on, which spreads neighbouring parts
    // over the workers.
    for (size_t i = static_cast<size_t>(g); i < parts.size(); i += static_cast<size_t>(groups))
      MixPart(parts[i], i, r, length, frames, channels, &voice, into);
  };
  {
    std::vector<std::thread> workers;
    for (int g = 1; g < groups; ++g) {
      // mixes already has its final size, so the pointer given to the thread stays valid.
      mixes[static_cast<size_t>(g - 1)].assign(buf.size(), 0.0f);
      workers.emplace_back(mixGroup, g, &mixes[static_cast<size_t>(g - 1)]);
    }
    mixGroup(0, &buf);
    for (auto& w : workers) w.join();
  }
  for (const auto& m : mixes)
    for (size_t k = 0; k < buf.size(); ++k) buf[k] += m[k];

  ApplyEffects(r.effects, channels, r.loop, &buf);

  float peak = 0;
  for (float& v : buf) {
    v *= r.gain;
    peak = std::max(peak, std::fabs(v));
  }
  // A peak of 0.5 with normalize at 0.9 scales by 1.8. A nearly silent mix is left alone, as
  // dividing by its peak would blow it up.
  if (r.normalize > 0 && peak > 1e-6f) {
    float k = r.normalize / peak;
    for (float& v : buf) v *= k;
    peak = r.normalize;
  }
  // Loops skip this: trimming would change their length and a fade would leave a dip at the seam.
  if (!r.loop) {
    if (measured && peak > 0) {
      // Drop the silent end of the effect tails, keeping a short breath.
      int last = frames - 1;
      float floor = peak * 3e-4f;
      while (last > 0) {
        bool quiet = true;
        for (int c = 0; c < channels; ++c)
          quiet = quiet && std::fabs(buf[static_cast<size_t>(last) * channels + c]) < floor;
        if (!quiet) break;
        --last;
      }
      // last is an index, so one is added to make it a count, then 10 ms are kept.
      int keep = std::min(frames, last + 1 + static_cast<int>(0.01f * RATE));
      buf.resize(static_cast<size_t>(keep) * channels);
    }
    // A few milliseconds of fade so a cut tail never clicks.
    int n = static_cast<int>(buf.size()) / channels;
    int fade = std::min(n, static_cast<int>(0.005f * RATE));
    for (int k = 0; k < fade; ++k) {
      float g = static_cast<float>(k) / fade;
      for (int c = 0; c < channels; ++c) buf[static_cast<size_t>(n - 1 - k) * channels + c] *= g;
    }
  }
  return std::make_shared<AudioClip>(r.name, channels, std::move(buf));
}
