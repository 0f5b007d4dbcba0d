#include "platform/store/asset_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_game.h"

namespace fs = std::filesystem;

namespace {

// A build folder with its program and the source tree's data beside it, and an install prefix
// with its program and data; each data folder holds the marker only when the case wants it.
struct Layout {
  TempDir dir;
  std::string build = dir.file("build"), source = dir.file("source/assets");
  std::string prefix = dir.file("prefix"), installed = dir.file("prefix/share/game");
  std::string override = dir.file("mine");

  Layout() {
    for (const std::string& d : {build, source, prefix + "/bin", installed, override})
      fs::create_directories(d);
    std::ofstream(build + "/game") << "";
    std::ofstream(prefix + "/bin/game") << "";
  }
  static void Mark(const std::string& data) { fs::create_directories(data + "/catalogues"); }

  AssetSearch Search(const std::string& executable) const {
    AssetSearch s;
    s.executable = executable;
    s.buildBinaryDir = build;
    s.buildDataDir = source;
    s.installRelative = "../share/game";
    s.marker = "catalogues";
    return s;
  }
};

}  // namespace

// Which folder wins for each program location and each set of folders holding data.
TEST(AssetFolder, FindTakesTheOverrideThenTheBuildTreeForABuiltProgramThenTheInstall) {
  using Source = AssetLocation::Source;
  struct Case {
    const char* name;
    bool fromBuild, useOverride, overrideData, sourceData, installData;
    std::optional<Source> expected;
  };
  const Case cases[] = {
      {"override over everything", true, true, true, true, true, Source::Override},
      {"a wrong override is not passed over", false, true, false, true, true, std::nullopt},
      {"built program reads the source tree", true, false, false, true, true, Source::Build},
      {"built program without a source tree", true, false, false, false, false, std::nullopt},
      {"installed program never reads the source tree", false, false, false, true, true,
       Source::Install},
      {"installed program without its data", false, false, false, true, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout l;
    if (c.overrideData) Layout::Mark(l.override);
    if (c.sourceData) Layout::Mark(l.source);
    if (c.installData) Layout::Mark(l.installed);
    AssetSearch search = l.Search(c.fromBuild ? l.build + "/game" : l.prefix + "/bin/game");
    if (c.useOverride) search.overrideDir = l.override;
    std::string error;
    std::optional<AssetLocation> found = AssetFolder::Find(search, &error);
    ASSERT_EQ(found.has_value(), c.expected.has_value()) << error;
    if (!found) {
      // The message names where it looked, so a player can see what is missing.
      EXPECT_NE(error.find("catalogues"), std::string::npos) << error;
      EXPECT_NE(error.find(c.useOverride ? l.override
                           : c.fromBuild ? l.source
                                         : l.installed),
                std::string::npos)
          << error;
      continue;
    }
    EXPECT_EQ(found->source, *c.expected);
    const std::string& want = found->source == Source::Override ? l.override
                              : found->source == Source::Build  ? l.source
                                                                : l.installed;
    EXPECT_EQ(fs::path(found->dir), fs::path(want));
  }
}

// The install is found from where the program really is, whatever path it was started by.
TEST(AssetFolder, InstallIsFoundThroughLinksAndDotDotInTheProgramPath) {
  Layout l;
  Layout::Mark(l.installed);
  fs::create_directory_symlink(l.prefix + "/bin", l.dir.file("linked-bin"));
  for (const std::string& exe :
       {l.prefix + "/bin/../bin/game", l.dir.file("linked-bin/game"), l.prefix + "/bin/game"}) {
    SCOPED_TRACE(exe);
    std::string error;
    std::optional<AssetLocation> found = AssetFolder::Find(l.Search(exe), &error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(found->source, AssetLocation::Source::Install);
    EXPECT_EQ(fs::canonical(found->dir), fs::canonical(l.installed));
  }
  // A build folder reached through a link is still the build folder.
  Layout::Mark(l.source);
  fs::create_directory_symlink(l.build, l.dir.file("linked-build"));
  std::optional<AssetLocation> built =
      AssetFolder::Find(l.Search(l.dir.file("linked-build/game")), nullptr);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->source, AssetLocation::Source::Build);
}

TEST(AssetFolder, ExecutablePathIsTheRunningProgramAndAnUnknownPathFindsNothing) {
  std::string self = AssetFolder::ExecutablePath("cr_tests");
  EXPECT_TRUE(fs::path(self).is_absolute()) << self;
  EXPECT_TRUE(fs::is_regular_file(self)) << self;

  AssetSearch nowhere;
  nowhere.buildDataDir = CR_ASSETS_DIR;
  nowhere.installRelative = "../share/game";
  nowhere.marker = "catalogues";
  std::string error;
  EXPECT_FALSE(AssetFolder::Find(nowhere, &error));
  EXPECT_FALSE(error.empty());
}

// Data readers follow the folder in use; the build's folder is the default.
TEST(AssetFolder, RootIsTheFolderInUse) {
  EXPECT_EQ(AssetFolder::Root(), CR_ASSETS_DIR);
  AssetFolder::Use("/somewhere/else");
  EXPECT_EQ(AssetFolder::Root(), "/somewhere/else");
  AssetFolder::Use(CR_ASSETS_DIR);
}
