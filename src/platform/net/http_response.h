#pragma once
// What became of one web request.

#include <string>

enum class HttpOutcome {
  /// The server answered with a status below 400 (after redirects).
  Success,
  /// No answer: no network, name not found, connection refused, TLS failure, reply too large.
  ConnectionFailed,
  /// The server answered with a status of 400 or more; `status` and `body` hold its answer.
  HttpError,
  /// No complete answer within the request's time limit.
  Timeout,
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::ConnectionFailed;
  /// HTTP status of the last answer (0 when none came).
  long status = 0;
  std::string body;
  /// Why it failed, for the log ("" on success).
  std::string error;

  bool ok() const { return outcome == HttpOutcome::Success; }
};

/// "Success", "ConnectionFailed", "HttpError", "Timeout".
const char* ToString(HttpOutcome outcome);
