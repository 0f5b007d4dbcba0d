/*
 * Checks the binary wrapping of a saved text: Wrap puts bytes around it, and Unwrap gives the text
 * back or refuses the stream with an error. The layout is a 17-byte header, 0x06, a four-byte id,
 * a length of one to five bytes, the text and a closing 0x0B. The tests fix these bytes exactly,
 * then break them one place at a time.
 */
#include "state/save_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Builds the string byte by byte because it may hold zeros, at which a plain string literal would
// be cut short.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// Header record: type 0, root id 1, header id -1, major 1, minor 0 (little-endian).
const std::string HEADER =
    Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
}  // namespace

TEST(SaveFiles, ThreeLetterTextIsTheKnownTwentySevenBytes) {
  std::string expected =
      HEADER + Bytes({0x06, 0x01, 0x00, 0x00, 0x00, 0x03, 0x61, 0x62, 0x63, 0x0B});
  ASSERT_EQ(expected.size(), 27u);
  EXPECT_EQ(SaveFiles::Wrap("abc"), expected);
  EXPECT_EQ(SaveFiles::Unwrap(expected), "abc");
}

TEST(SaveFiles, LengthPrefixUsesSevenBitGroupsLowFirst) {
  struct Case {
    uint32_t n;
    std::string bytes;
  };
  // Seven bits go in each byte, and the high bit says that another follows. 200 is 1 * 128 + 72,
  // so it gives 72 with the high bit set, 0xC8, then 0x01.
  const std::vector<Case> cases = {
      {0, Bytes({0x00})},
      {127, Bytes({0x7F})},
      {128, Bytes({0x80, 0x01})},
      {200, Bytes({0xC8, 0x01})},
      {16383, Bytes({0xFF, 0x7F})},
      {16384, Bytes({0x80, 0x80, 0x01})},
      {0x7FFFFFFF, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
  };
  for (auto& c : cases) EXPECT_EQ(SaveFiles::EncodeLength(c.n), c.bytes) << c.n;

  // A 200-byte text: 17 header bytes, 0x06, id, C8 01, the text, 0x0B.
  std::string text(200, 'x');
  std::string wrapped = SaveFiles::Wrap(text);
  ASSERT_EQ(wrapped.size(), 17u + 1 + 4 + 2 + 200 + 1);
  EXPECT_EQ(wrapped.substr(22, 2), Bytes({0xC8, 0x01}));
  EXPECT_EQ(wrapped.substr(24, 200), text);
  EXPECT_EQ(static_cast<unsigned char>(wrapped.back()), 0x0B);
}

TEST(SaveFiles, UnwrapGivesBackWhatWrapStored) {
  // The 20000-byte text needs a three-byte length, as two bytes reach only 16383.
  for (std::string text : {std::string(), std::string("{\"a\":1}"), std::string(20000, 'q'),
                           std::string("\xD0\x9F\xD0\xBE\xD0\xBB\xD0\xB5")})
    EXPECT_EQ(SaveFiles::Unwrap(SaveFiles::Wrap(text)), text) << text.size();
}

TEST(SaveFiles, MalformedStreamsAreRefused) {
  const std::string good = SaveFiles::Wrap("abc");
  auto with = [&](size_t at, int byte) {
    std::string s = good;
    s[at] = static_cast<char>(byte);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Offsets in the wrapped "abc": root id at 1, major at 9, minor at 13, record type at 17, object
  // id at 18, length at 22, end byte at 26. In the 31-bit case the fifth length byte 0x08 sets bit
  // 31, one past the largest allowed 0x07.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"plain JSON", "{\"coins\":5}"},
      {"header record type", with(0, 0x01)},
      {"cut inside the header", good.substr(0, 10)},
      {"major version 2", with(9, 0x02)},
      {"minor version 1", with(13, 0x01)},
      {"root id 0", HEADER.substr(0, 1) + Bytes({0, 0, 0, 0}) + good.substr(5)},
      {"not a string record", with(17, 0x05)},
      {"object id differs from the root", with(18, 0x02)},
      {"cut before the length", good.substr(0, 22)},
      {"length beyond the file", with(22, 0x10)},
      {"length continues past the file", good.substr(0, 22) + Bytes({0x80})},
      {"length over 31 bits",
       good.substr(0, 22) + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x08}) + "abc\x0B"},
      {"six length bytes", good.substr(0, 22) + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00})},
      {"no message end", good.substr(0, good.size() - 1)},
      {"wrong message end", with(good.size() - 1, 0x0C)},
      {"bytes after the end", good + "x"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SaveFiles::Unwrap(c.bytes, &error).has_value()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}
