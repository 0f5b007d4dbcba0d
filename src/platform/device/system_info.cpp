/*
 * Answers questions about the machine from the kernel and the C++ library, replacing what they
 * cannot tell with a fallback value. Memory size comes from the text of /proc/meminfo first, and
 * from sysconf when that cannot be read or parsed.
 */
#include "platform/device/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/store/file_store.h"

int SystemInfo::ParseMemInfoMegabytes(const std::string& meminfo) {
  std::istringstream in(meminfo);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    // 9 is the length of "MemTotal:"; the stream then skips the padding before the number.
    std::istringstream fields(line.substr(9));
    long long amount = -1;
    std::string unit;
    if (!(fields >> amount) || amount < 0) return -1;
    // A missing unit leaves the string empty, which counts as kB below.
    fields >> unit;
    // The kernel writes "kB" and means KiB.
    if (unit == "kB" || unit.empty()) return static_cast<int>(amount / 1024);
    if (unit == "MB") return static_cast<int>(amount);
    return -1;
  }
  return -1;
}

int SystemInfo::systemMemorySize() {
  if (std::optional<std::string> text = FileStore::ReadAll("/proc/meminfo")) {
    int mb = ParseMemInfoMegabytes(*text);
    if (mb >= 0) return mb;
  }
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying: 4194304 pages of 4096 bytes give 16384.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string SystemInfo::operatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Unknown OS";
  return std::string(u.sysname) + " " + u.release + " (" + u.machine + ")";
}

int SystemInfo::processorCount() {
  unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown.
  return n == 0 ? 1 : static_cast<int>(n);
}
