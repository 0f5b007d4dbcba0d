/*
 * Finds the current local date and time and stores it in the GlobalManager. Begin, reached from
 * Start or from a re-enable, does nothing if a time is already loaded; otherwise it reads the
 * device clock or starts a routine that asks a server until it gets a usable answer. Both ways end
 * in Deliver. asking_ marks a running routine, and interrupted_ remembers that a disable cut it
 * off, so OnEnable knows to begin again.
 */
#include "progression/network_time_source.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/store/player_prefs.h"
#include "progression/date_time_text.h"
#include "state/global_manager.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether text[at..] matches the pattern, where 'd' stands for a digit.
bool MatchesAt(const std::string& text, std::size_t at, std::string_view pattern) {
  if (at + pattern.size() > text.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = text[at + i];
    if (pattern[i] == 'd' ? !IsDigit(c) : c != pattern[i]) return false;
  }
  return true;
}

}  // namespace

DateTime NetworkTimeSource::SystemLocalTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. A leap second
  // can read 60, which IsValid would reject, hence the cap at 59.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

std::optional<DateTime> NetworkTimeSource::ReadReply(const std::string& body) {
  // Parsing without exceptions: a malformed body gives a discarded value, which the is_object test
  // turns away.
  const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
  if (!reply.is_object()) return std::nullopt;
  auto field = reply.find("datetime");
  if (field == reply.end() || !field->is_string()) return std::nullopt;
  const std::string& text = field->get_ref<const std::string&>();
  // The date at the very start, the first hh:mm:ss anywhere after it.
  if (!MatchesAt(text, 0, "dddd-dd-dd")) return std::nullopt;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // In "2026-12-26T09:05:00.5+02:00" the time is found at position 11, giving "2026-12-26
    // 09:05:00"; the fraction and the offset are dropped. Parse then rejects impossible values
    // such as hour 25.
    if (MatchesAt(text, at, "dd:dd:dd"))
      return DateTimeText::Parse(text.substr(0, 10) + " " + text.substr(at, 8));
  }
  return std::nullopt;
}

void NetworkTimeSource::Start() {
  Begin();
}

void NetworkTimeSource::OnEnable() {
  // Switched off while asking and on again: the asking goes on from a fresh request.
  if (!interrupted_) return;
  interrupted_ = false;
  Begin();
}

void NetworkTimeSource::OnDisable() {
  // Deactivation has already ended the routine; a disabled component's routine stops here.
  if (!asking_) return;
  interrupted_ = true;
  asking_ = false;
  StopAllRoutines();
  // request_ is empty while the routine waits between two attempts.
  if (request_) HttpClient::Cancel(request_);
  request_.reset();
}

void NetworkTimeSource::Begin() {
  if (asking_) return;
  GlobalManager* global = GlobalManager::Instance.get();
  if (!global) {
    Log::Warning("NetworkTimeSource: no GlobalManager to hold the time");
    return;
  }
  if (global->dateTimeLoaded) {
    Log::Info("Global Manager current Date Time is loaded");
    return;
  }
  Log::Info("Global Manager current Date Time don't loaded");
  const std::string url = PlayerPrefs::GetString(URL_KEY, "");
  if (url.empty()) {
    GetDeviceDateTime();
    return;
  }
  // Set while the routine runs, so another Begin returns early and OnDisable knows there is
  // something to stop.
  asking_ = true;
  StartRoutine(GetRealDateTime(url));
}

void NetworkTimeSource::GetDeviceDateTime() {
  const DateTime now = deviceClock ? deviceClock() : SystemLocalTime();
  if (!DateTimeText::IsValid(now)) {
    // Nothing is delivered, so dateTimeLoaded is not set and a later Begin may try again.
    Log::Warning("NetworkTimeSource: the device clock reads no real date; no time today");
    return;
  }
  Log::Info("NetworkTimeSource: no time server set (", URL_KEY, "); the device clock reads ",
            DateTimeText::Format(now));
  Deliver(now);
}

// The url is taken by value because the routine outlives Begin's local string; a reference would
// dangle after the first wait.
Routine NetworkTimeSource::GetRealDateTime(std::string url) {
  for (;;) {
    Log::Info("getting real datetime...");
    request_ = HttpClient::Get(url, requestTimeout);
    // This local copy keeps the request and its response alive after request_ is cleared below.
    std::shared_ptr<HttpRequest> request = request_;
    auto done = [request] { return request->isDone; };
    co_await WaitUntil(done);
    // Cleared once finished, so a disable during a retry wait does not cancel a completed request.
    request_.reset();
    const HttpResponse& response = request->response;
    if (response.outcome == HttpOutcome::ConnectionFailed) {
      Log::Info("Network Error: ", response.error);
      co_await WaitForSecondsRealtime(NETWORK_ERROR_RETRY);
      continue;
    }
    // An answer late, in error or unreadable is the server's fault: it is asked again soon.
    const std::optional<DateTime> now = response.ok() ? ReadReply(response.body) : std::nullopt;
    if (!now) {
      if (response.outcome == HttpOutcome::Timeout)
        Log::Info("Http error: no answer within ", requestTimeout, " s");
      else if (!response.ok())
        Log::Info("Http error: ", response.error);
      else
        Log::Info("Http error: the reply holds no \"datetime\" with a date and a time");
      co_await WaitForSecondsRealtime(HTTP_ERROR_RETRY);
      continue;
    }
    // Cleared before Deliver, so a disable that happens from here on is not taken for an
    // interruption.
    asking_ = false;
    Deliver(*now);
    co_return;
  }
}

void NetworkTimeSource::Deliver(const DateTime& now) {
  // Looked up again, since the manager may have gone while the request was under way.
  GlobalManager* global = GlobalManager::Instance.get();
  if (!global) {
    Log::Warning("NetworkTimeSource: no GlobalManager to hold the time");
    return;
  }
  Log::Info("Succes... ", DateTimeText::Format(now));
  // The time and its flag are set before CheckForOpenedWindows, so that call finds both in place.
  global->curDateTime = now;
  global->dateTimeLoaded = true;
  global->CheckForOpenedWindows();
}
