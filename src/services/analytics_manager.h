#pragma once
// The one place the game reports play progress from. Level reports write the level's name
// ("Desert 3") to the developer log; the analytics client gathers the rest by itself once started.
//
// With an analytics file open (the --analytics option) every report, the level reports and any
// other system's, is appended to it as one JSON object a line:
//   {"time": 12.5, "real": 13.0, "scene": "Story Desert 3", "event": "...", ...fields}
// time is game seconds, real is real seconds since start. Lines are buffered and written at each
// scene change and when the file is closed. Reports are made on the main thread.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class AnalyticsManager : public Component {
 public:
  static inline Ref<AnalyticsManager> instance;

  void Awake() override;
  void Start() override;

  /// A story level was started, continued to or restarted.
  void SendToAppmetricaLevelStart();
  /// A story level was completed.
  void SendToAppmetricaLevelFinish();
  /// The player was defeated.
  void SendToAppmetricaLevelFail();

  /// "<location> <level>" of the current selection.
  static std::string CurrentLevelName();

  /// Appends one event to the analytics file (nothing without one). fieldsJson is the text of a
  /// JSON object whose members follow the event's name; text that is not a JSON object is
  /// logged and written as {}. A field named like the line's own members (time, real, scene,
  /// event) is dropped.
  static void Report(const std::string& event, const std::string& fieldsJson = "{}");

  /// Opens path for append; false with *error saying why (no file is kept then).
  static bool OpenFile(const std::string& path, std::string* error);
  static bool fileOpen();
  /// Writes the lines gathered so far.
  static void FlushFile();
  /// Flushes and closes the file; reports go nowhere afterwards.
  static void CloseFile();
};
