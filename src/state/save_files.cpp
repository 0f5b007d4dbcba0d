/*
 * Packs a record's text into a small serialization stream and takes it out again. Wrap writes the
 * pieces in one pass; Unwrap reads them back in the same order through a Reader that keeps the
 * position, and leaves at the first mismatch with the reason set by Fail. Both sides share the
 * three record type bytes, so a change of layout has to be made in both.
 */
#include "state/save_files.h"

#include <cstdint>

namespace {
constexpr unsigned char SERIALIZED_STREAM_HEADER = 0x00;
constexpr unsigned char BINARY_OBJECT_STRING = 0x06;
constexpr unsigned char MESSAGE_END = 0x0B;

// Lowest byte first, whatever the machine's own byte order: 1 becomes 01 00 00 00 and -1 becomes
// FF FF FF FF.
void PutInt32(std::string& out, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool Byte(unsigned char* out) {
    if (pos_ >= b_.size()) return false;
    *out = static_cast<unsigned char>(b_[pos_++]);
    return true;
  }
  bool Int32(int32_t* out) {
    // The subtraction cannot wrap as long as pos_ stays within the view. A short read consumes
    // nothing.
    if (b_.size() - pos_ < 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
      u |= static_cast<uint32_t>(static_cast<unsigned char>(b_[pos_ + i])) << (8 * i);
    pos_ += 4;
    *out = static_cast<int32_t>(u);
    return true;
  }
  size_t left() const { return b_.size() - pos_; }
  // The caller must have checked n against left(): substr would shorten the result, but pos_ would
  // still advance by the full n and pass the end.
  std::string_view Take(size_t n) {
    std::string_view s = b_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::string_view b_;
  size_t pos_ = 0;
};

std::optional<std::string> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}
}  // namespace

// Seven bits per byte, so 300 becomes AC 02: the low group 0x2C with the high bit set, then 2. The
// do-while makes 0 yield one zero byte instead of nothing.
std::string SaveFiles::EncodeLength(uint32_t n) {
  std::string out;
  do {
    unsigned char group = n & 0x7F;
    n >>= 7;
    if (n) group |= 0x80;
    out.push_back(static_cast<char>(group));
  } while (n);
  return out;
}

std::string SaveFiles::Wrap(std::string_view text) {
  if (text.size() > MAX_TEXT) return {};
  std::string out;
  // The 11 is one type byte, four of object id, at most five of length and the end byte.
  out.reserve(HEADER_SIZE + 11 + text.size());
  out.push_back(static_cast<char>(SERIALIZED_STREAM_HEADER));
  PutInt32(out, 1);   // root object id
  PutInt32(out, -1);  // header id
  PutInt32(out, 1);   // major version
  PutInt32(out, 0);   // minor version
  out.push_back(static_cast<char>(BINARY_OBJECT_STRING));
  PutInt32(out, 1);  // object id
  out += EncodeLength(static_cast<uint32_t>(text.size()));
  out.append(text);
  out.push_back(static_cast<char>(MESSAGE_END));
  return out;
}

std::optional<std::string> SaveFiles::Unwrap(std::string_view bytes, std::string* error) {
  Reader r(bytes);
  unsigned char type = 0;
  int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  if (!r.Byte(&type) || type != SERIALIZED_STREAM_HEADER)
    return Fail(error, "not a serialization stream header");
  if (!r.Int32(&rootId) || !r.Int32(&headerId) || !r.Int32(&major) || !r.Int32(&minor))
    return Fail(error, "cut-off stream header");
  if (major != 1 || minor != 0) return Fail(error, "unknown stream version");
  // Any positive id is accepted, though Wrap writes 1; what matters is that the string object
  // below carries the same one.
  if (rootId <= 0) return Fail(error, "bad root object id");
  if (!r.Byte(&type) || type != BINARY_OBJECT_STRING) return Fail(error, "no string object");
  int32_t objectId = 0;
  if (!r.Int32(&objectId)) return Fail(error, "cut-off string object");
  if (objectId != rootId) return Fail(error, "string object is not the root object");

  // Length prefix: at most five groups, and the fifth may only carry the top bits of 31.
  uint32_t length = 0;
  for (int i = 0;; ++i) {
    unsigned char group = 0;
    if (!r.Byte(&group)) return Fail(error, "cut-off string length");
    // Four groups give 28 bits, so the fifth may add three. The mask also refuses its continuation
    // bit, which is what ends the loop at five bytes.
    if (i == 4 && (group & 0xF8)) return Fail(error, "string length out of range");
    length |= static_cast<uint32_t>(group & 0x7F) << (7 * i);
    if (!(group & 0x80)) break;
  }
  if (length > r.left()) return Fail(error, "string longer than the file");
  std::string text(r.Take(length));
  if (!r.Byte(&type) || type != MESSAGE_END) return Fail(error, "no message end");
  if (r.left() != 0) return Fail(error, "bytes after the message end");
  return text;
}
