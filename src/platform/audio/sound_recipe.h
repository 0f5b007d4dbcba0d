#pragma once
// Sound recipes: how the synthesizer builds a clip. Authored as JSON in assets/sounds/.
//
//   { "name": "coinsGet", "seed": 3, "normalize": 0.8,
//     "parts": [ { "wave": "square", "freq": 988, "start": 0, "duration": 0.07,
//                  "env": { "attack": 0.002, "decay": 0.05, "sustain": 0.4, "release": 0.1 } },
//                { "wave": "square", "freq": 1319, "start": 0.07, "duration": 0.25 } ],
//     "effects": [ { "type": "delay", "time": 0.09, "feedback": 0.3, "mix": 0.25 } ] }
//
// Music adds a "sequence": instruments (parts without timing) and tracks of notes such as
// "C5:1 E5:0.5 r:0.5 C4+E4+G4:2 x:1" (note or chord : beats; r rests; x hits at the
// instrument's own pitch; "@0.6" after the beats scales one note's loudness).

#include <map>
#include <optional>
#include <string>
#include <vector>

enum class Waveform { Sine, Square, Saw, Triangle, Noise, BrownNoise };

/// Amplitude envelope; seconds and a sustain level 0..1. curve > 1 makes decay and release
/// fall faster at first (more percussive).
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 1;
  float release = 0.05f;
  float curve = 1;
};

/// One layer of sound: an oscillator through its envelope, filters and drive.
struct SoundPart {
  Waveform wave = Waveform::Sine;
  /// Seconds from the start of the clip; duration is the held time before the release.
  float start = 0;
  float duration = 0.1f;
  /// Hz. freqEnd > 0 slides there (exponentially) over slideTime seconds (0: the whole part).
  float freq = 440;
  float freqEnd = 0;
  float slideTime = 0;
  /// For notes of a sequence: a slide of this many semitones from the note's pitch.
  float slideSemitones = 0;
  /// Pulse width of the square wave, 0..1.
  float duty = 0.5f;
  /// Cents: a second oscillator this far up and the first as far down (a chorus).
  float detune = 0;
  float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  float tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
  Envelope env;
  /// One-pole filters, Hz (0: off); the low pass sweeps to lowpassEnd over the part.
  float lowpass = 0, lowpassEnd = 0, highpass = 0;
  /// 1..4 low-pass stages for a steeper slope.
  int poles = 1;
  /// Soft clipping; 0 off.
  float drive = 0;
  float gain = 1;
  /// -1 left .. 1 right (stereo clips).
  float pan = 0;
  /// Notes of a sequence keep this part's own freq (drums).
  bool fixedPitch = false;
};

enum class EffectType { Delay, Reverb, Lowpass, Highpass, Distortion, Gain };

struct SoundEffect {
  EffectType type = EffectType::Gain;
  float time = 0.25f;     // delay, seconds
  float feedback = 0.3f;  // delay, 0..0.95
  float mix = 0.3f;       // delay and reverb, wet share 0..1
  float room = 0.5f;      // reverb size 0..1
  float damp = 0.5f;      // reverb high damping 0..1
  float cutoff = 1000;    // filters, Hz
  float drive = 1;        // distortion
  float gain = 1;         // gain
};

struct SequenceTrack {
  std::string instrument;
  std::string notes;
  float gain = 1;
  float pan = 0;
  /// Share of each note's beats that it is held before its release.
  float gate = 0.9f;
  int repeat = 1;
  /// Beats from the start of the loop.
  float offset = 0;
};

struct SoundSequence {
  float tempo = 120;  // beats per minute
  float beats = 0;    // loop length; 0: the longest track
  float swing = 0;    // 0..0.5 delay of every second eighth, in eighths
  std::map<std::string, SoundPart> instruments;
  std::vector<SequenceTrack> tracks;
};

struct SoundRecipe {
  std::string name;
  uint64_t seed = 1;
  int channels = 1;
  /// Seconds; 0 measures the parts and the effect tails.
  float length = 0;
  /// Loop-safe: tails wrap to the start and oscillators close their cycles at the loop point.
  bool loop = false;
  /// Peak level after normalising (0 keeps the level).
  float normalize = 0.9f;
  float gain = 1;
  std::vector<SoundPart> parts;
  std::optional<SoundSequence> sequence;
  std::vector<SoundEffect> effects;
};

/// Reads a recipe; on a wrong field returns nothing and sets error to "<source>: <field>: why".
std::optional<SoundRecipe> ParseSoundRecipe(const std::string& jsonText, const std::string& source,
                                            std::string* error);

/// A note such as "C4", "F#5" or "Bb3" in Hz (A4 = 440); 0 when it is not a note.
float NoteFrequency(const std::string& note);
