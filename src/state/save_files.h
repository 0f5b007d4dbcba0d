#pragma once
// The binary wrapping of the save files: the record's JSON text stored as one string object of
// the .NET binary serialization stream (header, one BinaryObjectString, MessageEnd), so the
// files read the same as the ones the game has always written.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class SaveFiles {
 public:
  /// Bytes of the header record: type, root id 1, header id -1, version 1.0.
  static constexpr size_t HEADER_SIZE = 17;
  /// Longest text a stream can hold (the length prefix is a non-negative 32-bit number).
  static constexpr size_t MAX_TEXT = 0x7FFFFFFF;

  /// The stream holding text: header, 0x06, object id 1, the 7-bit length prefix, the text's
  /// bytes and 0x0B. Text longer than MAX_TEXT is not representable; it yields "".
  static std::string Wrap(std::string_view text);
  /// The text of a stream written by Wrap; nullopt (and *error says why) for anything else:
  /// a wrong header, record type or version, a malformed or overlong length, a cut-off or
  /// trailing byte.
  static std::optional<std::string> Unwrap(std::string_view bytes, std::string* error = nullptr);

  /// The 7-bit length prefix alone: low groups first, high bit on all bytes but the last.
  static std::string EncodeLength(uint32_t n);
};
