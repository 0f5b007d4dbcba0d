/*
 * Checks that resident memory is the second number of the statm text times the page size, in units
 * of 1024 * 1024 bytes, and that unusable text or a zero page size gives -1, while zero pages give
 * 0.
 */
#include "platform/device/process_memory.h"

#include <gtest/gtest.h>

TEST(ProcessMemory, ReadsTheResidentPagesOfStatm) {
  struct Case {
    const char* text;
    long page;
    double mb;
  };
  const Case cases[] = {
      {"51200 25600 1000 10 0 3000 0\n", 4096, 100.0},  // 25600 pages of 4 KiB
      {"10 512 1 1 0 1 0", 16384, 8.0},                 // 512 pages of 16 KiB
      {"7 0 0 0 0 0 0", 4096, 0.0},
      {"", 4096, -1},
      {"51200", 4096, -1},
      {"abc def", 4096, -1},
      {"10 -5 0", 4096, -1},
      {"10 20 0", 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ProcessMemory::ParseStatmResidentMegabytes(c.text, c.page), c.mb) << c.text;
}

TEST(ProcessMemory, ThisProcessHoldsSomeMemory) {
  double mb = ProcessMemory::residentMegabytes();
  EXPECT_GT(mb, 1.0);
  EXPECT_LT(mb, 1024.0 * 1024.0);
}
