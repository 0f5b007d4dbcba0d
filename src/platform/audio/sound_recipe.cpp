/*
 * Turns recipe JSON into a SoundRecipe, checking fields as they are copied. ParseSoundRecipe reads
 * the top level and hands parts, effects and the sequence to their own functions; each object is
 * wrapped in a Fields, which knows its path and its allowed keys. An absent optional key leaves
 * the value already in the struct, so the defaults in the header apply. The first mistake throws,
 * and ParseSoundRecipe turns the exception into the error text and an empty result.
 */
#include "platform/audio/sound_recipe.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

using nlohmann::json;

namespace {
// Carries "field: why" out of any depth of parsing; a type of its own lets the catch below tell a
// wrong field from the JSON library's own errors.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads one JSON object, naming the field path in every complaint; unknown keys are mistakes.
class Fields {
 public:
  // Keeps a reference to the JSON, which must outlive this object. Keys are checked before any
  // value is read, because a misspelt optional field would otherwise just leave its default.
  Fields(const json& j, std::string path, std::set<std::string> known)
      : j_(j), path_(std::move(path)), known_(std::move(known)) {
    if (!j_.is_object()) Fail(path_.empty() ? "(top)" : path_, "must be an object");
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!known_.count(it.key())) Fail(Name(it.key()), "is not a known field");
  }
  [[noreturn]] static void Fail(const std::string& field, const std::string& why) {
    throw FieldError(field + ": " + why);
  }
  // Builds nested paths: "env" within "parts[0]" gives "parts[0].env", and its own fields become
  // "parts[0].env.attack" and so on.
  std::string Name(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  bool Has(const std::string& key) const { return j_.contains(key); }
  // Throws the library's exception when the key is absent, so callers test Has first.
  const json& Raw(const std::string& key) const { return j_.at(key); }

  // Both bounds are allowed. The target is written only after every check has passed, and not at
  // all when the key is absent.
  void Number(const std::string& key, float* out, float lo, float hi) const {
    if (!Has(key)) return;
    const json& v = j_.at(key);
    if (!v.is_number()) Fail(Name(key), "must be a number");
    float f = v.get<float>();
    // Negated so that a NaN, which fails every comparison, would be refused too.
    if (!(f >= lo && f <= hi)) Fail(Name(key), "must be within " + Str(lo) + " .. " + Str(hi));
    *out = f;
  }
  // Starts from the current value, so an absent key passes through unchanged. 4.0 is accepted as
  // 4, while 2.5 is refused. The limits in use are small enough for a float to hold each whole
  // number exactly.
  void Int(const std::string& key, int* out, int lo, int hi) const {
    float f = static_cast<float>(*out);
    Number(key, &f, static_cast<float>(lo), static_cast<float>(hi));
    if (std::floor(f) != f) Fail(Name(key), "must be a whole number");
    *out = static_cast<int>(f);
  }
  void Bool(const std::string& key, bool* out) const {
    if (!Has(key)) return;
    if (!j_.at(key).is_boolean()) Fail(Name(key), "must be true or false");
    *out = j_.at(key).get<bool>();
  }
  void String(const std::string& key, std::string* out) const {
    if (!Has(key)) return;
    if (!j_.at(key).is_string()) Fail(Name(key), "must be a string");
    *out = j_.at(key).get<std::string>();
  }

 private:
  // Shortens the six decimals of to_string: "0.010000" becomes "0.01", and "20000.000000" becomes
  // "20000." and then "20000". The point stops the stripping before it reaches the zeros of the
  // whole number.
  static std::string Str(float f) {
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  const json& j_;
  std::string path_;
  std::set<std::string> known_;
};

// Matches the exact lower-case names. No return follows the last line because Fail does not
// return.
Waveform ParseWave(const std::string& s, const std::string& field) {
  if (s == "sine") return Waveform::Sine;
  if (s == "square") return Waveform::Square;
  if (s == "saw") return Waveform::Saw;
  if (s == "triangle") return Waveform::Triangle;
  if (s == "noise") return Waveform::Noise;
  if (s == "brown") return Waveform::BrownNoise;
  Fields::Fail(field, "unknown wave '" + s + "' (sine, square, saw, triangle, noise, brown)");
}

constexpr float MAX_HZ = 20000;

// Reads one layer, either a part with its own times or, with timed false, an instrument of a
// sequence.
SoundPart ParsePart(const json& j, const std::string& path, bool timed) {
  std::set<std::string> known = {
      "wave",    "freq",        "freqEnd",      "slideTime",   "slideSemitones", "duty",
      "detune",  "vibratoRate", "vibratoDepth", "tremoloRate", "tremoloDepth",   "env",
      "lowpass", "lowpassEnd",  "highpass",     "poles",       "drive",          "gain",
      "pan",     "fixedPitch",  "note"};
  // Only listed parts have times. In an instrument these two keys are refused as unknown, so the
  // reads of start and duration below leave the defaults.
  if (timed) {
    known.insert("start");
    known.insert("duration");
  }
  Fields f(j, path, known);
  SoundPart p;
  std::string wave = "sine";
  f.String("wave", &wave);
  p.wave = ParseWave(wave, f.Name("wave"));
  f.Number("start", &p.start, 0, 600);
  f.Number("duration", &p.duration, 0, 600);
  // The lower bound is 1, not 0, because RenderVoice divides freqEnd by freq.
  f.Number("freq", &p.freq, 1, MAX_HZ);
  // Read after freq, so the note wins when a part gives both.
  if (f.Has("note")) {
    std::string n;
    f.String("note", &n);
    p.freq = NoteFrequency(n);
    if (p.freq <= 0) Fields::Fail(f.Name("note"), "'" + n + "' is not a note like C4 or F#5");
  }
  f.Number("freqEnd", &p.freqEnd, 0, MAX_HZ);
  f.Number("slideTime", &p.slideTime, 0, 600);
  f.Number("slideSemitones", &p.slideSemitones, -96, 96);
  // Kept off 0 and 1, where a square wave would have no second half.
  f.Number("duty", &p.duty, 0.01f, 0.99f);
  f.Number("detune", &p.detune, 0, 1200);
  f.Number("vibratoRate", &p.vibratoRate, 0, 100);
  f.Number("vibratoDepth", &p.vibratoDepth, 0, 24);
  f.Number("tremoloRate", &p.tremoloRate, 0, 100);
  f.Number("tremoloDepth", &p.tremoloDepth, 0, 1);
  f.Number("lowpass", &p.lowpass, 0, MAX_HZ);
  f.Number("lowpassEnd", &p.lowpassEnd, 0, MAX_HZ);
  f.Number("highpass", &p.highpass, 0, MAX_HZ);
  f.Int("poles", &p.poles, 1, 4);
  f.Number("drive", &p.drive, 0, 100);
  f.Number("gain", &p.gain, 0, 10);
  f.Number("pan", &p.pan, -1, 1);
  f.Bool("fixedPitch", &p.fixedPitch);
  if (f.Has("env")) {
    Fields e(f.Raw("env"), f.Name("env"), {"attack", "decay", "sustain", "release", "curve"});
    e.Number("attack", &p.env.attack, 0, 60);
    e.Number("decay", &p.env.decay, 0, 60);
    e.Number("sustain", &p.env.sustain, 0, 1);
    e.Number("release", &p.env.release, 0, 60);
    e.Number("curve", &p.env.curve, 0.1f, 10);
  }
  return p;
}

// The type is required: an absent one matches no entry and is refused like an unknown one. Every
// field is checked whatever the type, though an effect uses only its own.
SoundEffect ParseEffect(const json& j, const std::string& path) {
  Fields f(j, path, {"type", "time", "feedback", "mix", "room", "damp", "cutoff", "drive", "gain"});
  SoundEffect e;
  std::string type;
  f.String("type", &type);
  static const std::map<std::string, EffectType> TYPES = {
      {"delay", EffectType::Delay},           {"reverb", EffectType::Reverb},
      {"lowpass", EffectType::Lowpass},       {"highpass", EffectType::Highpass},
      {"distortion", EffectType::Distortion}, {"gain", EffectType::Gain}};
  auto it = TYPES.find(type);
  if (it == TYPES.end())
    Fields::Fail(f.Name("type"), "unknown effect '" + type +
                                     "' (delay, reverb, lowpass, highpass, distortion, gain)");
  e.type = it->second;
  f.Number("time", &e.time, 0.001f, 5);
  // Feedback stays below 1 so that echoes die away and EffectTail can divide by its logarithm.
  f.Number("feedback", &e.feedback, 0, 0.95f);
  f.Number("mix", &e.mix, 0, 1);
  f.Number("room", &e.room, 0, 1);
  f.Number("damp", &e.damp, 0, 1);
  f.Number("cutoff", &e.cutoff, 1, MAX_HZ);
  f.Number("drive", &e.drive, 0, 100);
  f.Number("gain", &e.gain, 0, 10);
  return e;
}

// Instruments are read before tracks, so each track's instrument can be looked up by name. The
// notes text is only stored here, not checked.
SoundSequence ParseSequence(const json& j, const std::string& path) {
  Fields f(j, path, {"tempo", "beats", "swing", "instruments", "tracks"});
  SoundSequence s;
  f.Number("tempo", &s.tempo, 20, 400);
  f.Number("beats", &s.beats, 0, 4096);
  f.Number("swing", &s.swing, 0, 0.5f);
  if (!f.Has("instruments") || !f.Raw("instruments").is_object())
    Fields::Fail(f.Name("instruments"), "must be an object of instruments by name");
  for (auto& [name, ij] : f.Raw("instruments").items())
    s.instruments[name] = ParsePart(ij, f.Name("instruments." + name), false);
  if (!f.Has("tracks") || !f.Raw("tracks").is_array())
    Fields::Fail(f.Name("tracks"), "must be a list of tracks");
  const json& tracks = f.Raw("tracks");
  for (size_t i = 0; i < tracks.size(); ++i) {
    // The index goes into the path, so a complaint reads like "sequence.tracks[2].gain".
    std::string tp = f.Name("tracks[" + std::to_string(i) + "]");
    Fields t(tracks[i], tp, {"instrument", "notes", "gain", "pan", "gate", "repeat", "offset"});
    SequenceTrack tr;
    t.String("instrument", &tr.instrument);
    t.String("notes", &tr.notes);
    if (!s.instruments.count(tr.instrument))
      Fields::Fail(t.Name("instrument"), "no instrument named '" + tr.instrument + "'");
    t.Number("gain", &tr.gain, 0, 10);
    t.Number("pan", &tr.pan, -1, 1);
    t.Number("gate", &tr.gate, 0.01f, 4);
    t.Int("repeat", &tr.repeat, 1, 256);
    t.Number("offset", &tr.offset, 0, 4096);
    s.tracks.push_back(std::move(tr));
  }
  return s;
}
}  // namespace

// Letter, optional sharp or flat, then an octave that may be negative. F#5 gives 5 + 1 semitones
// and (5 + 1) * 12 + 6 = 78, nine semitones above A4 at 69, so about 740 Hz.
float NoteFrequency(const std::string& note) {
  if (note.size() < 2) return 0;
  // Octave numbers change at C, so A and B lie 9 and 11 semitones above the C of their own octave.
  static const int SEMIS[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  char letter = note[0];
  if (letter < 'A' || letter > 'G') return 0;
  int semis = SEMIS[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#') {
    ++semis;
    // A flat may go below the octave's C: Cb4 gives 60 - 1 = 59, the same as B3.
    ++i;
  } else if (note[i] == 'b') {
    --semis;
    ++i;
  }
  if (i >= note.size()) return 0;
  int octave = 0;
  bool negative = false;
  if (note[i] == '-') {
    negative = true;
    ++i;
  }
  // "C#" and "C-" end before any digit and are not notes.
  if (i >= note.size()) return 0;
  for (; i < note.size(); ++i) {
    // Anything after the octave's digits spoils the whole name, so "C4x" gives 0.
    if (note[i] < '0' || note[i] > '9') return 0;
    octave = octave * 10 + (note[i] - '0');
  }
  if (negative) octave = -octave;
  int midi = (octave + 1) * 12 + semis;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::optional<SoundRecipe> ParseSoundRecipe(const std::string& jsonText, const std::string& source,
                                            std::string* error) {
  try {
    json j = json::parse(jsonText);
    // "comment" is allowed but never read, which leaves room for remarks in a recipe.
    Fields f(j, "",
             {"name", "seed", "channels", "length", "loop", "normalize", "gain", "parts",
              "sequence", "effects", "comment"});
    SoundRecipe r;
    f.String("name", &r.name);
    // Passes through a float: whole seeds are exact up to 16777216, and a fraction is cut off.
    float seed = 1;
    f.Number("seed", &seed, 0, 1e9f);
    r.seed = static_cast<uint64_t>(seed);
    f.Int("channels", &r.channels, 1, 2);
    f.Number("length", &r.length, 0, 600);
    f.Bool("loop", &r.loop);
    f.Number("normalize", &r.normalize, 0, 1);
    f.Number("gain", &r.gain, 0, 10);
    if (f.Has("parts")) {
      const json& parts = f.Raw("parts");
      if (!parts.is_array()) Fields::Fail("parts", "must be a list");
      for (size_t i = 0; i < parts.size(); ++i)
        r.parts.push_back(ParsePart(parts[i], "parts[" + std::to_string(i) + "]", true));
    }
    if (f.Has("sequence")) r.sequence = ParseSequence(f.Raw("sequence"), "sequence");
    if (f.Has("effects")) {
      const json& fx = f.Raw("effects");
      if (!fx.is_array()) Fields::Fail("effects", "must be a list");
      for (size_t i = 0; i < fx.size(); ++i)
        r.effects.push_back(ParseEffect(fx[i], "effects[" + std::to_string(i) + "]"));
    }
    // An empty list of parts counts as no parts.
    if (r.parts.empty() && !r.sequence) Fields::Fail("parts", "a recipe needs parts or a sequence");
    // A loop made of parts alone must state its length; with a sequence it may be left out.
    if (r.loop && r.length <= 0 && !r.sequence) Fields::Fail("length", "a loop needs its length");
    return r;
  } catch (const FieldError& e) {
    if (error) *error = source + ": " + e.what();
  } catch (const json::exception& e) {
    if (error) *error = source + ": not valid JSON: " + e.what();
  }
  return std::nullopt;
}
