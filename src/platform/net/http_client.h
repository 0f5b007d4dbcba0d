#pragma once
// Web requests off the main thread.
//
//   auto request = HttpClient::Get(url, 10);
//   auto done = [request] { return request->isDone; };  // named: see WaitUntil
//   co_await WaitUntil(done);
//   if (request->response.ok()) ...
//
// or with a callback, also run on the main thread:
//
//   HttpClient::Get(url, 10, {}, [](const HttpResponse& r) { ... });
//
// A worker thread carries the requests (several at once); the outcome is handed to the main
// thread through MainThreadQueue, so `isDone`, `response` and the callback change only there,
// at the start of a frame. Redirects are followed (at most 5, http and https only) and https
// certificates are checked. The first request starts the net module if it is not running.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_response.h"

/// One request in flight or finished. Read it on the main thread.
struct HttpRequest {
  uint64_t id = 0;
  std::string url;
  bool isDone = false;
  HttpResponse response;
  /// Called once on the main thread when the request finishes (never after Cancel).
  std::function<void(const HttpResponse&)> completed;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  /// Extra request headers, each "Name: value".
  using Headers = std::vector<std::string>;

  /// Default and ceiling of the time limit of a request, seconds.
  static constexpr float DEFAULT_TIMEOUT = 30;
  /// Largest reply body accepted; a longer one fails as ConnectionFailed.
  static constexpr size_t MAX_BODY_BYTES = 8u << 20;

  /// Starts a GET. timeoutSeconds bounds the whole request (connect included); a value of 0 or
  /// less, or above DEFAULT_TIMEOUT, means DEFAULT_TIMEOUT.
  static std::shared_ptr<HttpRequest> Get(const std::string& url, float timeoutSeconds,
                                          const Headers& headers = {}, Callback completed = {});
  /// Starts a POST of body with the given Content-Type.
  static std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body,
                                           const std::string& contentType, float timeoutSeconds,
                                           Callback completed = {});
  /// Starts a request of any method ("PUT", "POST", ...) with a body (empty: none) and headers.
  static std::shared_ptr<HttpRequest> Send(const std::string& method, const std::string& url,
                                           const std::string& body, const Headers& headers,
                                           float timeoutSeconds, Callback completed = {});
  /// Abandons a request: it reads as done at once (ConnectionFailed, error "cancelled"), a
  /// late reply is dropped and the callback is not called.
  static void Cancel(const std::shared_ptr<HttpRequest>& request);
  /// Requests not yet finished on the worker.
  static size_t activeCount();

  // The worker, started and stopped by the net module.
  static bool Start();
  static void Stop();
  static bool running();
};
