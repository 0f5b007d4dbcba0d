/*
 * Turns game events into lines of JSON in an append-only file. Level reports and advert events
 * both end in Report, which puts the clock times, scene and event name before the caller's fields.
 * The file lives in one AnalyticsSink shared by the static methods, so reporting needs no live
 * component. OpenFile subscribes that sink to scene loads, which flush the file, and to advert
 * events; CloseFile takes both subscriptions off again.
 */
#include "services/analytics_manager.h"

#include <nlohmann/json.hpp>

#include "platform/analytics/analytics_sdk.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/single_instance.h"
#include "platform/core/time.h"
#include "platform/store/append_file.h"
#include "services/applovin_manager.h"
#include "state/global_manager.h"

namespace {

// The file and its flush at each scene change.
struct AnalyticsSink {
  AppendFile file;
  void SceneLoaded(const std::string&) { file.Flush(); }
  // Every advertising event goes into the file beside the level reports.
  void AdEvent(const std::string& event, const std::string& fields) {
    AnalyticsManager::Report(event, fields);
  }
};

// Built on first use and kept until the program ends, so the pointer given to the events stays
// valid while they hold it.
AnalyticsSink& Sink() {
  static AnalyticsSink sink;
  return sink;
}

void ReportLevel(const char* event) {
  std::string level = AnalyticsManager::CurrentLevelName();
  Log::Info(level);
  nlohmann::ordered_json fields;
  fields["level"] = level;
  // Without a GlobalManager the report carries the level name alone, which CurrentLevelName then
  // fills with the first field level.
  if (GlobalManager* g = GlobalManager::Instance.get()) {
    fields["selectLocation"] = GlobalManager::LocationName(g->selectLocation);
    fields["selectLevel"] = g->selectLevel;
  }
  AnalyticsManager::Report(event, fields.dump());
}

}  // namespace

void AnalyticsManager::Awake() {
  ClaimSingleInstance(instance, this);
}

void AnalyticsManager::Start() {
  AnalyticsSdk::Initialize();
}

std::string AnalyticsManager::CurrentLevelName() {
  GlobalManager* g = GlobalManager::Instance.get();
  if (!g) return GlobalManager::LocationName(GlobalManager::Location::Field) + std::string(" 1");
  return std::string(GlobalManager::LocationName(g->selectLocation)) + " " +
         std::to_string(g->selectLevel);
}

void AnalyticsManager::SendToAppmetricaLevelStart() {
  ReportLevel("SendToAppmetricaLevelStart");
}

void AnalyticsManager::SendToAppmetricaLevelFinish() {
  ReportLevel("SendToAppmetricaLevelFinish");
}

void AnalyticsManager::SendToAppmetricaLevelFail() {
  ReportLevel("SendToAppmetricaLevelFail");
}

void AnalyticsManager::Report(const std::string& event, const std::string& fieldsJson) {
  AppendFile& file = Sink().file;
  // Tested first, so without a file nothing is parsed and no warning is logged.
  if (!file.isOpen()) return;
  // The false turns parse exceptions off: broken text yields a discarded value, which fails the
  // object test below just as an array or a number does.
  nlohmann::ordered_json fields = nlohmann::ordered_json::parse(fieldsJson, nullptr, false);
  if (!fields.is_object()) {
    Log::Warning("Analytics: the fields of '", event, "' are not a JSON object: ", fieldsJson);
    fields = nlohmann::ordered_json::object();
  }
  nlohmann::ordered_json line;
  line["time"] = Time::timeExact;
  line["real"] = Time::realtimeExact;
  line["scene"] = SceneManager::activeSceneName();
  line["event"] = event;
  // The line's own members are already in place, so they win over the caller's: {"level": 3,
  // "time": 9} adds level and drops time.
  for (auto& [key, value] : fields.items()) {
    if (line.contains(key)) {
      Log::Warning("Analytics: field '", key, "' of '", event, "' dropped: the line has its own");
      continue;
    }
    line[key] = value;
  }
  // Text that is not UTF-8 is written with replacement characters rather than thrown about.
  file.AppendLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool AnalyticsManager::OpenFile(const std::string& path, std::string* error) {
  AnalyticsSink& sink = Sink();
  // Dropping the old subscriptions first keeps a second OpenFile from subscribing the sink twice,
  // and leaves none behind when opening fails.
  SceneManager::OnSceneLoaded.Remove(&sink);
  ApplovinManager::OnAdEvent.Remove(&sink);
  if (!sink.file.Open(path, error)) return false;
  SceneManager::OnSceneLoaded.Add(&sink, &AnalyticsSink::SceneLoaded);
  ApplovinManager::OnAdEvent.Add(&sink, &AnalyticsSink::AdEvent);
  return true;
}

bool AnalyticsManager::fileOpen() {
  return Sink().file.isOpen();
}

void AnalyticsManager::FlushFile() {
  Sink().file.Flush();
}

void AnalyticsManager::CloseFile() {
  AnalyticsSink& sink = Sink();
  SceneManager::OnSceneLoaded.Remove(&sink);
  ApplovinManager::OnAdEvent.Remove(&sink);
  sink.file.Close();
}
