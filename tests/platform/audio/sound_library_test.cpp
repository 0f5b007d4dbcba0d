/*
 * Takes a recipe through both ways of getting a clip, synthesis and a baked file, and requires the
 * same samples from each. Both tests put one recipe in a temporary folder, synthesise it, bake it,
 * then fetch it again from the bake. The folders and loaded clips are static state shared by the
 * whole process, so Clear comes between a change on disk and the next Get, and both tests end by
 * setting the folders again.
 */
#include "platform/audio/sound_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

// Baked clips stand in for synthesis only while they match their recipe's text.
TEST(SoundLibrary, BakedClipsAreUsedOnlyForTheRecipeTheyWereMadeFrom) {
  TempDir dir;
  std::string sounds = dir.file("sounds"), baked = dir.file("baked");
  fs::create_directories(sounds);
  fs::copy_file(std::string(CR_ASSETS_DIR) + "/sounds/buttonClick.json",
                sounds + "/buttonClick.json");
  std::string oldFolder = SoundLibrary::folder();
  SoundLibrary::SetFolder(sounds);
  SoundLibrary::SetBakedFolder("");
  SoundLibrary::Clear();
  AudioClipPtr synthesised = SoundLibrary::Get("buttonClick");
  ASSERT_TRUE(synthesised);
  ASSERT_EQ(SoundLibrary::BakeAll(baked), 1);

  SoundLibrary::SetBakedFolder(baked);
  SoundLibrary::Clear();
  AudioClipPtr fromBake = SoundLibrary::Get("buttonClick");
  ASSERT_TRUE(fromBake);
  EXPECT_EQ(fromBake->data(), synthesised->data());
  EXPECT_EQ(fromBake->channels(), synthesised->channels());

  // Mark the baked samples, then change the recipe: the mark shows while the text is the same
  // and is gone once it differs.
  {
    std::fstream f(baked + "/buttonClick.pcm", std::ios::in | std::ios::out | std::ios::binary);
    // The file ends with the samples as raw floats, so its last four bytes are what data().back()
    // reads. Opening for reading as well as writing keeps the existing bytes; writing alone would
    // truncate them.
    f.seekp(-static_cast<std::streamoff>(sizeof(float)), std::ios::end);
    float mark = 0.5f;
    f.write(reinterpret_cast<const char*>(&mark), sizeof mark);
  }
  SoundLibrary::Clear();
  EXPECT_EQ(SoundLibrary::Get("buttonClick")->data().back(), 0.5f);
  // The newline changes the text but not the meaning of the JSON, so synthesis still gives the
  // earlier samples while the bake no longer matches.
  std::ofstream(sounds + "/buttonClick.json", std::ios::app) << "\n";
  SoundLibrary::Clear();
  EXPECT_EQ(SoundLibrary::Get("buttonClick")->data(), synthesised->data());

  // A cut-off bake is not used either.
  fs::resize_file(baked + "/buttonClick.pcm", 12);
  SoundLibrary::Clear();
  EXPECT_EQ(SoundLibrary::Get("buttonClick")->data(), synthesised->data());

  SoundLibrary::SetFolder(oldFolder);
  SoundLibrary::SetBakedFolder(CR_BAKED_SOUNDS_DIR);
  SoundLibrary::Clear();
}

// A long baked clip stays in its file and reads back as the samples synthesis makes.
TEST(SoundLibrary, LongBakedClipsAreReadFromTheirFile) {
  TempDir dir;
  std::string sounds = dir.file("sounds"), baked = dir.file("baked");
  fs::create_directories(sounds);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // recipe before the library reads it.
  std::ofstream(sounds + "/drone.json")
      << R"({"seed": 4, "channels": 2, "length": 6, "parts": [{"wave": "noise", "duration": 6,)"
      << R"( "pan": 0.5}, {"wave": "saw", "freq": 110, "duration": 5, "start": 0.5}]})";
  std::string oldFolder = SoundLibrary::folder();
  SoundLibrary::SetFolder(sounds);
  SoundLibrary::SetBakedFolder("");
  SoundLibrary::Clear();
  AudioClipPtr synthesised = SoundLibrary::Get("drone");
  ASSERT_TRUE(synthesised);
  EXPECT_FALSE(synthesised->streamed());
  ASSERT_EQ(SoundLibrary::BakeAll(baked), 1);

  SoundLibrary::SetBakedFolder(baked);
  SoundLibrary::Clear();
  AudioClipPtr fromBake = SoundLibrary::Get("drone");
  ASSERT_TRUE(fromBake);
  EXPECT_TRUE(fromBake->streamed());
  EXPECT_TRUE(fromBake->data().empty());
  ASSERT_EQ(fromBake->frameCount(), synthesised->frameCount());
  // Read counts frames but fills interleaved floats, so the buffer needs frames times two
  // channels; the size comes from the synthesised clip because the streamed one has no data().
  std::vector<float> read(synthesised->data().size());
  EXPECT_EQ(fromBake->Read(0, fromBake->frameCount(), read.data()), fromBake->frameCount());
  EXPECT_EQ(read, synthesised->data());
  // With data() empty, these levels can only come from samples read out of the file.
  EXPECT_FLOAT_EQ(fromBake->Peak(), synthesised->Peak());
  EXPECT_FLOAT_EQ(fromBake->Rms(1, 2), synthesised->Rms(1, 2));

  SoundLibrary::SetFolder(oldFolder);
  SoundLibrary::SetBakedFolder(CR_BAKED_SOUNDS_DIR);
  SoundLibrary::Clear();
}
