/*
 * Works out where the game's files live and replaces them whole. Both directory paths are built
 * and created on first request, then cached; SetOverride empties the caches so the next request
 * follows the new choice. Failures come back as return values, some of them logged too.
 */
#include "platform/store/file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {
std::string overrideDir;
std::string dataDir, configDir;

std::string XdgDir(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  // A relative value is ignored, as the XDG rules ask.
  if (v && *v && v[0] == '/') return std::string(v) + "/cannon-ridge";
  const char* home = std::getenv("HOME");
  std::string base = (home && *home) ? home : ".";
  return base + "/" + fallback + "/cannon-ridge";
}
}  // namespace

bool FileStore::MakeDirectories(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The error code decides, because create_directories also returns false for a directory that is
  // already there.
  if (ec) {
    Log::Warning("Cannot create directory ", dir, ": ", ec.message());
    return false;
  }
  return true;
}

void FileStore::SetOverride(const std::string& dir) {
  overrideDir = dir;
  dataDir.clear();
  configDir.clear();
}

void FileStore::ClearOverride() {
  SetOverride("");
}

const std::string& FileStore::DataDirectory() {
  // Empty means not worked out yet. The path is kept and returned even when the directory could
  // not be made, so a later write reports the failure.
  if (dataDir.empty()) {
    dataDir = overrideDir.empty() ? XdgDir("XDG_DATA_HOME", ".local/share") : overrideDir;
    MakeDirectories(dataDir);
  }
  return dataDir;
}

const std::string& FileStore::ConfigDirectory() {
  if (configDir.empty()) {
    configDir = overrideDir.empty() ? XdgDir("XDG_CONFIG_HOME", ".config") : overrideDir;
    MakeDirectories(configDir);
  }
  return configDir;
}

bool FileStore::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> FileStore::ReadAll(const std::string& path) {
  // A folder opens like a file and reads as nothing; it is not a file of ours.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  // An empty file sets the fail state of s and not of in, so it comes back as an empty string,
  // distinct from nullopt.
  if (in.bad()) return std::nullopt;
  return s.str();
}

bool FileStore::WriteAtomic(const std::string& path, const std::string& bytes, std::string* error) {
  std::string tmp = path + ".tmp";
  auto fail = [&](const std::string& what) {
    // errno is read before unlink can change it; for the same reason the callers below save it
    // across close.
    if (error) *error = what + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      errno = saved;
      return fail("cannot write " + tmp);
    }
    // A short write is not an error: if 6 of 10 bytes are taken, the next turn asks for the other
    // 4.
    done += static_cast<size_t>(n);
  }
  // The bytes must reach the disk before the rename, or a crash could leave the new name on
  // incomplete data.
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("cannot flush " + tmp);
  }
  if (::close(fd) != 0) return fail("cannot close " + tmp);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path);
  return true;
}

std::string FileStore::KeepAside(const std::string& path) {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  long long stamp = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  std::string target = path + ".bad-" + std::to_string(stamp);
  // rename would silently replace an existing target, so a second file in the same second gets
  // "-1", the next "-2".
  for (int i = 1; FileStore::Exists(target); ++i)
    target = path + ".bad-" + std::to_string(stamp) + "-" + std::to_string(i);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    Log::Error("Cannot keep ", path, " aside: ", std::strerror(errno));
    return {};
  }
  return target;
}
