#pragma once
// The developer log: levels, stderr and a log file in the data directory. Players never see it.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  template <class... A>
  static void Debug(const A&... a) {
    Write(LogLevel::Debug, a...);
  }
  template <class... A>
  static void Info(const A&... a) {
    Write(LogLevel::Info, a...);
  }
  template <class... A>
  static void Warning(const A&... a) {
    Write(LogLevel::Warning, a...);
  }
  template <class... A>
  static void Error(const A&... a) {
    Write(LogLevel::Error, a...);
  }

  template <class... A>
  static void Write(LogLevel level, const A&... a) {
    if (level < minLevel_) return;
    std::ostringstream s;
    (s << ... << a);
    Emit(level, s.str());
  }

  static void SetLevel(LogLevel level) { minLevel_ = level; }
  static LogLevel level() { return minLevel_; }
  /// "debug", "info", "warning", "error" or "none"; false for anything else.
  static bool ParseLevel(std::string_view text, LogLevel* out);
  /// Appends every line to this file from now on (empty path closes it).
  static void SetFile(const std::string& path);
  static void SetStderr(bool on) { stderr_ = on; }
  /// Extra sinks (tests capture lines with them). Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

 private:
  static void Emit(LogLevel level, const std::string& line);
  static inline LogLevel minLevel_ = LogLevel::Info;
  static inline bool stderr_ = true;
};
