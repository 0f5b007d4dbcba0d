/*
 * Checks the recipe parser from both sides: what valid text turns into, and what is said about
 * text that is wrong. ParseSoundRecipe gives back an optional recipe and puts the reason for a
 * failure in the error string, which the last test searches for the place and the complaint. Note
 * names are tested on their own through NoteFrequency.
 */
#include "platform/audio/sound_recipe.h"

#include <gtest/gtest.h>

TEST(SoundRecipe, NoteNames) {
  struct Case {
    const char* note;
    // Zero marks a name that is refused, such as a letter outside A to G, a missing octave or
    // trailing characters. The others follow from A4 = 440 with twelve equal steps to the octave:
    // C4 is nine steps down, 440 * 2^(-9/12) = 261.626.
    float hz;
  } cases[] = {{"A4", 440},     {"A5", 880}, {"C4", 261.626f}, {"F#5", 739.989f}, {"Bb3", 233.082f},
               {"C-1", 8.176f}, {"H4", 0},   {"C", 0},         {"A4x", 0},        {"", 0}};
  for (auto c : cases) EXPECT_NEAR(NoteFrequency(c.note), c.hz, 0.01f) << c.note;
}

TEST(SoundRecipe, ReadsEveryKindOfField) {
  std::string error;
  auto r = ParseSoundRecipe(R"({ "name": "boom", "seed": 9, "channels": 2, "loop": true,
      "length": 2, "normalize": 0.7, "gain": 0.5,
      "parts": [ { "wave": "brown", "note": "A2", "freqEnd": 50, "start": 0.1, "duration": 1,
                   "env": { "attack": 0.01, "decay": 0.2, "sustain": 0.3, "release": 0.5, "curve": 2 },
                   "lowpass": 800, "lowpassEnd": 200, "poles": 3, "drive": 2, "pan": -0.5 } ],
      "effects": [ { "type": "reverb", "room": 0.8, "mix": 0.3 }, { "type": "delay", "time": 0.2 } ]
    })",
                            "boom.json", &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->name, "boom");
  EXPECT_EQ(r->seed, 9u);
  EXPECT_EQ(r->channels, 2);
  EXPECT_TRUE(r->loop);
  ASSERT_EQ(r->parts.size(), 1u);
  const SoundPart& p = r->parts[0];
  EXPECT_EQ(p.wave, Waveform::BrownNoise);
  // The part gives a note instead of a frequency: A2 is two octaves below A4, so 440 / 4 = 110.
  EXPECT_FLOAT_EQ(p.freq, 110);
  EXPECT_FLOAT_EQ(p.env.sustain, 0.3f);
  EXPECT_EQ(p.poles, 3);
  ASSERT_EQ(r->effects.size(), 2u);
  EXPECT_EQ(r->effects[0].type, EffectType::Reverb);
  EXPECT_FLOAT_EQ(r->effects[1].time, 0.2f);
}

// A place is written as a path, with dots for members and brackets for array indices, and "(top)"
// for the document itself. An empty part is valid, so the entries using one fail for their other
// field. "start" is accepted in a part but refused in an instrument, whose notes set the times.
TEST(SoundRecipe, WrongFieldsAreNamed) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({ "parts": [ { "wave": "sin" } ] })", "bad.json: parts[0].wave: unknown wave 'sin'"},
      {R"({ "parts": [ { "frq": 3 } ] })", "parts[0].frq: is not a known field"},
      {R"({ "parts": [ { "env": { "sustain": 2 } } ] })",
       "parts[0].env.sustain: must be within 0 .. 1"},
      {R"({ "parts": [ { "freq": "high" } ] })", "parts[0].freq: must be a number"},
      {R"({ "parts": [ { "note": "Z3" } ] })", "parts[0].note: 'Z3' is not a note"},
      {R"({ "parts": [ { "poles": 1.5 } ] })", "parts[0].poles: must be a whole number"},
      {R"({ "parts": [ {} ], "effects": [ { "type": "flange" } ] })",
       "effects[0].type: unknown effect"},
      {R"({ "loop": true, "parts": [ {} ] })", "length: a loop needs its length"},
      {R"({ "name": "x" })", "parts: a recipe needs parts or a sequence"},
      {R"({ "sequence": { "instruments": { "a": {} },
           "tracks": [ { "instrument": "b", "notes": "C4:1" } ] } })",
       "sequence.tracks[0].instrument: no instrument named 'b'"},
      {R"({ "sequence": { "instruments": { "a": { "start": 1 } }, "tracks": [] } })",
       "sequence.instruments.a.start: is not a known field"},
      {R"({ "parts": [ )", "bad.json: not valid JSON"},
      {R"([1, 2])", "(top): must be an object"},
  };
  for (auto c : cases) {
    std::string error;
    EXPECT_FALSE(ParseSoundRecipe(c.json, "bad.json", &error)) << c.json;
    // Matching a substring lets an entry leave out the file name and give just the path and the
    // reason.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}
