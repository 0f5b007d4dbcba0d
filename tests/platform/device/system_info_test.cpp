/*
 * Checks that total memory comes from the MemTotal line wherever it stands, rounded down to whole
 * megabytes, with -1 for a missing or unusable value, and that the running machine gives plausible
 * answers.
 */
#include "platform/device/system_info.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemInfo, MemoryFromMeminfoText) {
  struct Row {
    const char* text;
    int megabytes;
  };
  const Row rows[] = {
      {"MemTotal:       16318104 kB\nMemFree:  1 kB\n", 15935},  // 16318104 / 1024
      {"MemFree: 5 kB\nMemTotal: 2097152 kB\n", 2048},
      {"MemTotal: 1023 kB\n", 0},
      {"MemTotal:\n", -1},
      {"MemTotal: lots kB\n", -1},
      {"MemTotal: 5 GB\n", -1},
      {"", -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(SystemInfo::ParseMemInfoMegabytes(r.text), r.megabytes);
  }
}

TEST(SystemInfo, ThisMachineAnswersSensibly) {
  EXPECT_GT(SystemInfo::systemMemorySize(), 0);
  // A backward search from position 0 can match only there, so this tests the prefix.
  EXPECT_EQ(SystemInfo::operatingSystem().rfind("Linux ", 0), 0u);
  EXPECT_GE(SystemInfo::processorCount(), 1);
}

}  // namespace
