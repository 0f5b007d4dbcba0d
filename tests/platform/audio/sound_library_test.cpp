#include "platform/audio/sound_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    f.seekp(-static_cast<std::streamoff>(sizeof(float)), std::ios::end);
    float mark = 0.5f;
    f.write(reinterpret_cast<const char*>(&mark), sizeof mark);
  }
  SoundLibrary::Clear();
  EXPECT_EQ(SoundLibrary::Get("buttonClick")->data().back(), 0.5f);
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
