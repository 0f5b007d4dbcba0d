#pragma once
// How much memory this process holds, for the soak's growth check and the battle log.

#include <string>

class ProcessMemory {
 public:
  /// Resident set size of this process in megabytes (second field of /proc/self/statm times
  /// the page size); 0 when unknown.
  static double residentMegabytes();

  /// Resident megabytes of a /proc/<pid>/statm text with pages of pageBytes; -1 when the text
  /// holds no usable resident field or the page size is not positive.
  static double ParseStatmResidentMegabytes(const std::string& statm, long pageBytes);
};
