/*
 * Gathers lines in pending_ and writes them in one go at FLUSH_BYTES, on Flush and on Close.
 * failed_ stays set until the next Open, so a failing file is logged once.
 */
#include "platform/store/append_file.h"

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"

AppendFile::~AppendFile() {
  Close();
}

bool AppendFile::Open(const std::string& path, std::string* error) {
  Close();
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  file_ = f;
  path_ = path;
  failed_ = false;
  // The extra room takes the line that crosses the limit without growing the buffer.
  pending_.reserve(FLUSH_BYTES + 1024);
  return true;
}

void AppendFile::AppendLine(const std::string& line) {
  if (!file_) return;
  pending_ += line;
  pending_ += '\n';
  if (pending_.size() >= FLUSH_BYTES) Flush();
}

bool AppendFile::Flush() {
  if (!file_) return false;
  if (pending_.empty()) return !failed_;
  bool ok = std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size() &&
            std::fflush(file_) == 0;
  // Emptied after a failure too, so memory does not grow while the disk is full.
  pending_.clear();
  if (!ok && !failed_) Log::Error("Lines not written to ", path_, ": ", std::strerror(errno));
  failed_ = failed_ || !ok;
  return ok;
}

void AppendFile::Close() {
  if (!file_) return;
  Flush();
  std::fclose(file_);
  file_ = nullptr;
  pending_.clear();
}
