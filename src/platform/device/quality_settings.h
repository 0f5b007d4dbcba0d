#pragma once
// Rendering quality switches the game may set; the render module reads them each frame.

struct QualitySettings {
  /// 0: present frames at once; 1: wait for every vertical blank; 2: every second one.
  static inline int vSyncCount = 1;
};
