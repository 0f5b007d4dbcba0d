#pragma once
// A text file that lines are appended to, cheaply: lines gather in memory and reach the file
// when a good amount has gathered, on Flush and on Close. The file is opened for append, so
// earlier runs' lines stay.
//
//   AppendFile log;
//   if (!log.Open("/tmp/events.jsonl", &error)) ...;
//   log.AppendLine("{\"event\": \"start\"}");
//   log.Flush();

#include <cstdio>
#include <string>

class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  /// Opens (creating it when missing) for append; false with *error saying why. An open file
  /// is flushed and closed first.
  bool Open(const std::string& path, std::string* error);
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  /// Adds the text and a line break. Nothing happens while no file is open.
  void AppendLine(const std::string& line);
  /// Writes what has gathered; false (logged once) when the write failed.
  bool Flush();
  /// Flushes and closes.
  void Close();

  /// Bytes gathered before they are written on their own.
  static constexpr size_t FLUSH_BYTES = 64 * 1024;

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string pending_;
  bool failed_ = false;
};
