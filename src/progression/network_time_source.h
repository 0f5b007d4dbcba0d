#pragma once
// NetworkTimeSource: fetches the local date and time the daily calendar runs on, once, when it
// starts in a scene, and hands it to GlobalManager (curDateTime, dateTimeLoaded), then lets the
// calendar check (GlobalManager::CheckForOpenedWindows). Switched off while asking, it drops the
// request, and asks afresh when switched on again.
//
// The time server's address is the "TimeServerUrl" preference; it answers a GET with
// {"datetime": "2026-12-26T10:11:12.345678+03:00"}, of which the date and the time to the
// second are kept (fraction and offset dropped). A failed request is asked again, without
// end: 3 s after no answer, 1 s after an answer that is an error, unreadable, or late.
// Without an address the device clock is read instead, so the calendar works offline.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "state/date_time.h"

struct HttpRequest;
struct HttpResponse;

class NetworkTimeSource : public Component {
 public:
  /// Preference (string, default empty): the time server's address; empty reads the device
  /// clock.
  static constexpr const char* URL_KEY = "TimeServerUrl";
  /// Waits before asking again, seconds of real time.
  static constexpr float NETWORK_ERROR_RETRY = 3;
  static constexpr float HTTP_ERROR_RETRY = 1;

  /// The device's local date and time; tests put their own clock here.
  static inline std::function<DateTime()> deviceClock;
  /// The device's local date and time from the system clock.
  static DateTime SystemLocalTime();

  /// Longest wait for one answer, seconds; a request still open then counts as an error answer.
  float requestTimeout = 10;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The time in a reply body, or nullopt when the body is not a JSON object with a "datetime"
  /// string that starts with a real date and holds a time to the second.
  static std::optional<DateTime> ReadReply(const std::string& body);

 private:
  void Begin();
  void GetDeviceDateTime();
  Routine GetRealDateTime(std::string url);
  void Deliver(const DateTime& now);

  bool interrupted_ = false;
  bool asking_ = false;
  std::shared_ptr<HttpRequest> request_;
};
