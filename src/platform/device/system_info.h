#pragma once
// What the game may ask about the machine it runs on.

#include <string>

class SystemInfo {
 public:
  /// Installed memory in megabytes (MemTotal of /proc/meminfo, else sysconf); 0 when unknown.
  static int systemMemorySize();
  /// The operating system in one line, e.g. "Linux 6.1.0-18-amd64 (x86_64)".
  static std::string operatingSystem();
  /// Number of processors the game may use (at least 1).
  static int processorCount();

  /// MemTotal of a /proc/meminfo text in megabytes; -1 when the text holds no usable line.
  static int ParseMemInfoMegabytes(const std::string& meminfo);
};
