/*
 * Sends each finished log line to stderr, to an optional file and to the registered sinks, in that
 * order. The level filter has already been applied in Log::Write, so Emit passes on whatever
 * reaches it. Nothing here takes a lock, so calls from several threads need outside ordering.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

namespace {
// Created on first use, so logging also works while other globals are still being constructed.
std::unique_ptr<std::ofstream>& LogFile() {
  static std::unique_ptr<std::ofstream> file;
  return file;
}
std::map<int, Log::Sink>& Sinks() {
  static std::map<int, Log::Sink> sinks;
  return sinks;
}
int nextSinkId = 1;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    default:
      return "";
  }
}
}  // namespace

// The match is exact and case-sensitive, and *out is left untouched on failure.
bool Log::ParseLevel(std::string_view text, LogLevel* out) {
  static const std::pair<std::string_view, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                                {"info", LogLevel::Info},
                                                                {"warning", LogLevel::Warning},
                                                                {"error", LogLevel::Error},
                                                                {"none", LogLevel::None}};
  for (auto& [name, level] : names) {
    if (text == name) {
      *out = level;
      return true;
    }
  }
  return false;
}

void Log::SetFile(const std::string& path) {
  auto& file = LogFile();
  // The old file is closed first, so if the new one cannot be opened, file logging stays off.
  file.reset();
  if (path.empty()) return;
  auto f = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*f) {
    std::cerr << "[warning] cannot open log file " << path << "\n";
    return;
  }
  file = std::move(f);
}

int Log::AddSink(Sink sink) {
  int id = nextSinkId++;
  Sinks()[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  Sinks().erase(id);
}

void Log::Emit(LogLevel level, const std::string& line) {
  if (stderr_) std::cerr << "[" << LevelName(level) << "] " << line << "\n";
  if (auto& file = LogFile()) {
    *file << "[" << LevelName(level) << "] " << line << "\n";
    // Flushed after each line so that the last lines survive a crash.
    file->flush();
  }
  // Copy: a sink may remove itself while being called.
  auto sinks = Sinks();
  // Sinks run in the order they were added, as ids only grow. One removed during this pass still
  // gets this line; one added waits for the next.
  for (auto& [id, sink] : sinks) sink(level, line);
}
