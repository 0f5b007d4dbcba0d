/*
 * Renders short recipes and judges the sound by measurement: frame counts, peak and RMS levels,
 * zero crossings and steps between neighbouring samples. The helpers turn JSON into a recipe and
 * then a clip, and read the interleaved samples back. The envelope and the expansion of a sequence
 * into parts are also called directly, so their numbers can be checked without rendering. Apart
 * from the sequence test, which builds its recipe in code, the rendering tests start from JSON
 * text.
 */
#include "platform/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/synth_voice.h"

namespace {
// A bad recipe is recorded as a failure and replaced by a default one, so the caller carries on.
// ASSERT macros return without a value and so can't be used in a function that returns one.
SoundRecipe Parse(const std::string& json) {
  std::string error;
  auto r = ParseSoundRecipe(json, "test.json", &error);
  EXPECT_TRUE(r.has_value()) << error;
  return r.value_or(SoundRecipe{});
}

// The clip can be null after a failure here, so callers assert on it before dereferencing.
AudioClipPtr Render(const std::string& json) {
  std::string error;
  auto clip = Synthesizer::Render(Parse(json), &error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// Upward zero crossings of channel 0 in [from, to) seconds.
int Crossings(const AudioClip& c, float from, float to) {
  int n = 0;
  int a = static_cast<int>(from * AudioClip::FREQUENCY);
  int b = std::min(c.frameCount(), static_cast<int>(to * AudioClip::FREQUENCY));
  // Starts at frame 1 at the earliest because each step looks back one frame.
  for (int i = std::max(1, a); i < b; ++i) {
    float prev = c.data()[static_cast<size_t>(i - 1) * c.channels()];
    float cur = c.data()[static_cast<size_t>(i) * c.channels()];
    // The comparison adds 0 or 1. With one side strict, a sample of exactly zero counts once:
    // -0.1, 0, 0.1 gives one crossing, and a start out of silence gives none.
    n += prev < 0 && cur >= 0;
  }
  return n;
}

// Samples are interleaved by frame, so in stereo frame 3 of channel 1 is at index 3 * 2 + 1 = 7.
float Sample(const AudioClip& c, int frame, int channel = 0) {
  return c.data()[static_cast<size_t>(frame) * c.channels() + channel];
}
}  // namespace

TEST(Synthesizer, SameRecipeSameSamplesAndSeedChangesNoise) {
  const std::string recipe = R"({ "seed": 5, "parts": [
      { "wave": "noise", "duration": 0.2, "lowpass": 3000 },
      { "wave": "saw", "freq": 220, "duration": 0.2, "detune": 8 } ] })";
  auto a = Render(recipe);
  auto b = Render(recipe);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->data(), b->data());
  // Two silent clips would also compare equal, so the level is checked too.
  EXPECT_GT(a->Rms(), 0.05f);

  std::string other = recipe;
  // The text being replaced is nine characters long, so only the seed differs between the two
  // recipes.
  other.replace(other.find("\"seed\": 5"), 9, "\"seed\": 6");
  auto c = Render(other);
  ASSERT_TRUE(c);
  EXPECT_NE(a->data(), c->data());
}

TEST(Synthesizer, LengthIsTheGivenOneOrTheLastPartsRelease) {
  auto fixed = Render(R"({ "length": 0.5, "parts": [ { "duration": 0.1 } ] })");
  ASSERT_TRUE(fixed);
  // Half a second at 44100 frames a second; the given length wins although the part is held for
  // only 0.1 s.
  EXPECT_EQ(fixed->frameCount(), 22050);
  EXPECT_FLOAT_EQ(fixed->length(), 0.5f);

  // Held until 0.1 + 0.2, then released over 0.1 s: about 0.4 s, the silent tail dropped.
  auto measured = Render(R"({ "parts": [ { "start": 0.1, "duration": 0.2, "freq": 300,
      "env": { "attack": 0.01, "decay": 0, "sustain": 1, "release": 0.1 } } ] })");
  ASSERT_TRUE(measured);
  EXPECT_NEAR(measured->length(), 0.4f, 0.015f);
  EXPECT_NEAR(measured->Rms(0, 0.1f), 0, 1e-6);
  EXPECT_NEAR(measured->Peak(), 0.9f, 1e-4);  // normalised by default

  // A reverb tail lengthens the clip beyond the part.
  auto wet = Render(R"({ "parts": [ { "duration": 0.1 } ],
      "effects": [ { "type": "reverb", "room": 0.6, "mix": 0.4 } ] })");
  ASSERT_TRUE(wet);
  EXPECT_GT(wet->length(), 0.5f);
  EXPECT_GT(wet->Rms(0.25f, 0.35f), 0.001f);
}

TEST(Synthesizer, OscillatorPitchAndSlide) {
  // 441 Hz: 441 upward crossings a second (a sine starts at 0 going up, so count from 1 ms).
  auto tone = Render(R"({ "length": 1, "normalize": 0, "parts": [
      { "wave": "sine", "freq": 441, "duration": 1, "env": { "attack": 0, "decay": 0, "release": 0 } } ] })");
  ASSERT_TRUE(tone);
  // One period is 44100 / 441 = 100 frames, so the crossings fall near frames 100, 200 and so on
  // up to 44000. That is about 440, which the tolerance of 1 allows for.
  EXPECT_NEAR(Crossings(*tone, 0.001f, 1), 441, 1);
  // With "normalize" at 0 the sine keeps its own amplitude of 1 rather than the default peak of
  // 0.9, and the RMS of a unit sine is the root of one half.
  EXPECT_NEAR(tone->Peak(), 1, 1e-3);
  EXPECT_NEAR(tone->Rms(), std::sqrt(0.5f), 0.01f);

  for (const char* wave : {"square", "saw", "triangle"}) {
    std::string r = std::string(R"({ "length": 0.5, "parts": [ { "wave": ")") + wave +
                    R"(", "freq": 200, "duration": 0.5 } ] })";
    auto clip = Render(r);
    ASSERT_TRUE(clip);
    // 200 Hz over the 0.3 s window gives 60 crossings; the window stays clear of the attack and
    // the end of the part.
    EXPECT_NEAR(Crossings(*clip, 0.1f, 0.4f), 60, 2) << wave;
  }

  // 800 Hz falling to 200 Hz over 0.5 s, exponentially: f(t) = 800 * 4^(-2t), so the windows
  // centred on 0.025 s and 0.475 s differ by 4^0.9.
  auto slide = Render(R"({ "length": 0.5, "parts": [
      { "freq": 800, "freqEnd": 200, "duration": 0.5 } ] })");
  ASSERT_TRUE(slide);
  float early = Crossings(*slide, 0, 0.05f);    // about 37
  float late = Crossings(*slide, 0.45f, 0.5f);  // about 10.7
  // 4^0.9 is about 3.48. Crossings are whole numbers, so 37 / 11 = 3.36 and 37 / 10 = 3.7 must
  // both pass, hence the wide tolerance.
  EXPECT_NEAR(early / late, std::pow(4.0f, 0.9f), 0.4f);
}

TEST(Synthesizer, EnvelopeShape) {
  Envelope e{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f, .curve = 1};
  struct Case {
    float t, level;
  } cases[] = {{0, 0},       {0.05f, 0.5f}, {0.1f, 1},    {0.15f, 0.75f},
               {0.3f, 0.5f}, {0.6f, 0.25f}, {0.7f, 0.0f}, {0.9f, 0}};
  // The third argument is how long the note is held, here 0.5 s. At 0.15 s the decay is halfway
  // from 1 to 0.5, giving 0.75; at 0.6 s half of the 0.2 s release has gone, giving 0.25.
  for (auto c : cases) EXPECT_NEAR(EnvelopeLevel(e, c.t, 0.5f), c.level, 1e-4) << c.t;
  // Released halfway up the attack (0.5): a quarter of the release later it is at 0.375.
  EXPECT_NEAR(EnvelopeLevel(e, 0.1f, 0.05f), 0.375f, 1e-4);
  // A steeper curve falls faster at first.
  e.curve = 2;
  // Half the release is left, and curve 2 squares it: 0.5 * 0.5^2 = 0.125, where the straight line
  // gave 0.25.
  EXPECT_NEAR(EnvelopeLevel(e, 0.6f, 0.5f), 0.5f * 0.25f, 1e-4);
}

TEST(Synthesizer, PanFiltersAndEcho) {
  auto left = Render(R"({ "channels": 2, "parts": [ { "duration": 0.2, "pan": -1 } ] })");
  ASSERT_TRUE(left);
  ASSERT_EQ(left->channels(), 2);
  float l = 0, r = 0;
  for (int i = 0; i < left->frameCount(); ++i) {
    l = std::max(l, std::fabs(Sample(*left, i, 0)));
    r = std::max(r, std::fabs(Sample(*left, i, 1)));
  }
  EXPECT_GT(l, 0.5f);
  // Exactly zero, not just small: a pan of -1 leaves nothing in the right channel.
  EXPECT_EQ(r, 0);

  // A low pass keeps noise from changing fast: sample-to-sample steps shrink.
  auto roughness = [](const AudioClip& c) {
    double s = 0;
    for (int i = 1; i < c.frameCount(); ++i) s += std::fabs(Sample(c, i) - Sample(c, i - 1));
    return s / c.frameCount();
  };
  auto raw = Render(R"({ "length": 0.3, "parts": [ { "wave": "noise", "duration": 0.3 } ] })");
  auto dull = Render(R"({ "length": 0.3, "parts": [ { "wave": "noise", "duration": 0.3,
      "lowpass": 500, "poles": 2 } ] })");
  ASSERT_TRUE(raw && dull);
  // Both clips are normalised to the same peak by default, so the difference is in how fast the
  // noise moves and not in how loud it is.
  EXPECT_LT(roughness(*dull), roughness(*raw) * 0.2);

  // A blip at the start comes back 0.25 s later at the echo's share.
  auto echo = Render(R"({ "normalize": 0, "parts": [ { "freq": 1000, "duration": 0.03,
      "env": { "attack": 0, "decay": 0, "release": 0 } } ],
      "effects": [ { "type": "delay", "time": 0.25, "feedback": 0, "mix": 0.5 } ] })");
  ASSERT_TRUE(echo);
  // The two windows are 0.25 s apart and cover the same stretch of the blip, so their ratio is the
  // mix. With no feedback there is a single repeat, and the gap between blip and echo stays
  // silent.
  EXPECT_NEAR(echo->Rms(0.26f, 0.27f) / echo->Rms(0.01f, 0.02f), 0.5f, 0.05f);
  EXPECT_NEAR(echo->Rms(0.1f, 0.2f), 0, 1e-6);
}

TEST(Synthesizer, LoopsJoinWithoutASeam) {
  // A held tone whose pitch does not fit the loop, brown noise and a lowpassed saw.
  auto loop = Render(R"({ "loop": true, "length": 0.8, "channels": 2, "parts": [
      { "wave": "sine", "freq": 97.3, "duration": 0.8, "tremoloRate": 7.7, "tremoloDepth": 0.3,
        "env": { "attack": 0, "decay": 0, "release": 0 } },
      { "wave": "brown", "duration": 0.8, "lowpass": 400, "gain": 0.5 },
      { "wave": "saw", "freq": 55.5, "duration": 0.8, "lowpass": 900, "detune": 10, "gain": 0.4 } ],
      "effects": [ { "type": "reverb", "room": 0.4, "mix": 0.2 } ] })");
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->frameCount(), 35280);
  for (int ch = 0; ch < 2; ++ch) {
    float maxStep = 0;
    for (int i = 1; i < loop->frameCount(); ++i)
      maxStep = std::max(maxStep, std::fabs(Sample(*loop, i, ch) - Sample(*loop, i - 1, ch)));
    // The step a looping player makes from the last frame back to the first. It may be no larger
    // than the largest step inside the loop; 97.3 Hz makes 77.84 cycles in 0.8 s, so the tone
    // would jump here if it were simply cut.
    float seam = std::fabs(Sample(*loop, 0, ch) - Sample(*loop, loop->frameCount() - 1, ch));
    EXPECT_LE(seam, maxStep) << ch;
    EXPECT_GT(loop->Rms(0, 0.01f), 0.05f) << "no fade at the loop start";
  }
}

TEST(Synthesizer, SequencePlaysNotesOnTheBeatAndWrapsTails) {
  SoundSequence seq;
  seq.tempo = 120;  // half a second a beat
  SoundPart lead;
  lead.env = {.attack = 0.001f, .decay = 0, .sustain = 1, .release = 0.6f, .curve = 1};
  seq.instruments["lead"] = lead;
  SoundPart drum;
  // Keeps the drum at its own 60 Hz, so the "x" in its track marks a hit and needs no pitch.
  drum.fixedPitch = true;
  drum.freq = 60;
  seq.instruments["drum"] = drum;
  // Each entry is a note and its beats: "r" rests, "+" makes a chord and "@" sets the gain. The
  // chord starts after two beats, at 1 s, and the gate of 0.5 holds it for half of its two beats,
  // 0.5 s.
  seq.tracks.push_back({.instrument = "lead", .notes = "A4:1 r:1 C4+E4:2@0.5", .gate = 0.5f});
  seq.tracks.push_back({.instrument = "drum", .notes = "x:2", .repeat = 2});
  std::vector<SoundPart> parts;
  float seconds = 0;
  std::string error;
  ASSERT_TRUE(Synthesizer::ExpandSequence(seq, &parts, &seconds, &error)) << error;
  EXPECT_FLOAT_EQ(seconds, 2.0f);
  // Three notes from the lead, with the chord counting as two, and two drum hits. They come track
  // by track and not by time, and the count must hold before the loop below indexes the table.
  ASSERT_EQ(parts.size(), 5u);
  struct Expect {
    float start, duration, freq, gain;
  } expect[] = {{0, 0.25f, 440, 1},
                {1.0f, 0.5f, 261.63f, 0.5f},
                {1.0f, 0.5f, 329.63f, 0.5f},
                {0, 0.9f, 60, 1},
                {1.0f, 0.9f, 60, 1}};
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_NEAR(parts[i].start, expect[i].start, 1e-5) << i;
    EXPECT_NEAR(parts[i].duration, expect[i].duration, 1e-5) << i;
    EXPECT_NEAR(parts[i].freq, expect[i].freq, 0.01) << i;
    EXPECT_NEAR(parts[i].gain, expect[i].gain, 1e-5) << i;
  }

  // As a loop, the chord's release (past 2 s) sounds again at the start.
  SoundRecipe r;
  r.loop = true;
  // Drops the drum before the sequence goes into the recipe, leaving the lead alone to be
  // measured.
  seq.tracks.pop_back();
  r.sequence = seq;
  auto clip = Synthesizer::Render(r, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  EXPECT_GT(clip->Rms(0.3f, 0.45f), 0.01f);  // the A4 has ended at 0.25 s; the tail wrapped
  // Unlooped, the chord's release runs on past the two seconds of beats, to about 1.0 + 0.5 + 0.6
  // = 2.1 s.
  r.loop = false;
  auto open = Synthesizer::Render(r, &error);
  ASSERT_TRUE(open);
  EXPECT_GT(open->length(), 2.0f);

  // The first entry is valid, so the error has to single out the second one and quote it whole,
  // along with the index of its track.
  seq.tracks[0].notes = "A4:1 Q9:1";
  EXPECT_FALSE(Synthesizer::ExpandSequence(seq, &parts, &seconds, &error));
  EXPECT_NE(error.find("sequence.tracks[0].notes"), std::string::npos) << error;
  EXPECT_NE(error.find("Q9:1"), std::string::npos) << error;
}
