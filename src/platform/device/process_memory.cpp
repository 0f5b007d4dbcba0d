/*
 * Turns the kernel's page counts for this process into megabytes; the parser works on plain text,
 * and only the caller touches the file.
 */
#include "platform/device/process_memory.h"

#include <unistd.h>

#include <sstream>

#include "platform/store/file_store.h"

double ProcessMemory::ParseStatmResidentMegabytes(const std::string& statm, long pageBytes) {
  if (pageBytes <= 0) return -1;
  // "size resident shared text lib data dt", all in pages.
  std::istringstream in(statm);
  long long size = -1;
  long long resident = -1;
  if (!(in >> size >> resident) || resident < 0) return -1;
  // With 4096-byte pages, 25600 resident pages give 25600 * 4096 / 1048576 = 100.
  return static_cast<double>(resident) * static_cast<double>(pageBytes) / (1024.0 * 1024.0);
}

double ProcessMemory::residentMegabytes() {
  std::optional<std::string> text = FileStore::ReadAll("/proc/self/statm");
  if (!text) return 0;
  double mb = ParseStatmResidentMegabytes(*text, sysconf(_SC_PAGE_SIZE));
  return mb < 0 ? 0 : mb;
}
