/*
 * Runs web requests through libcurl on one background thread and brings the answers back to the
 * main thread. The public calls build a Job around a shared HttpRequest, and Submit passes it to
 * the Worker, starting the net module first if necessary. The worker thread drives the transfers
 * and posts each result to MainThreadQueue, where the request is filled in and its callback runs.
 * The worker reads only the request's id and URL, which are set before the handover. Request ids
 * and the done flag have no lock, so these calls belong on the main thread.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/net/main_thread_queue.h"
#include "platform/net/net_module.h"

const char* ToString(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Success:
      return "Success";
    case HttpOutcome::ConnectionFailed:
      return "ConnectionFailed";
    case HttpOutcome::HttpError:
      return "HttpError";
    case HttpOutcome::Timeout:
      return "Timeout";
  }
  return "?";
}

namespace {

// One request as the worker sees it. The shared HttpRequest is only touched on the main thread.
struct Job {
  // Shared with the caller, so the request lives until its answer is delivered even if the caller
  // drops it.
  std::shared_ptr<HttpRequest> request;
  std::string method;
  std::string body;
  std::vector<std::string> headers;
  long timeoutMs = 0;
  // Worker side.
  CURL* easy = nullptr;
  // libcurl uses this list without copying it, so it has to last as long as the transfer.
  curl_slist* headerList = nullptr;
  std::string received;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

// Returning less than was offered makes libcurl fail the transfer. The size is checked before
// appending, so the stored body never passes the limit, and the flag lets Deliver name the real
// reason.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  Job* job = static_cast<Job*>(user);
  size_t n = size * count;
  if (job->received.size() + n > HttpClient::MAX_BODY_BYTES) {
    job->tooLarge = true;
    return 0;  // aborts the transfer
  }
  job->received.append(data, n);
  return n;
}

// The mutex guards stop_ and the two queues. The multi handle belongs to the thread while it runs,
// except for curl_multi_wakeup, which libcurl allows from other threads.
class Worker {
 public:
  ~Worker() { Stop(); }

  bool Start() {
    if (thread_.joinable()) return true;
    // The global setup happens once per process and its result is remembered, so a failure is not
    // retried. The multi handle is made anew for each start.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) return false;
    multi_ = curl_multi_init();
    if (!multi_) return false;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  // The thread must be joined before the multi handle is freed, since Run uses it to the end.
  // Requests still queued or under way are dropped without a callback.
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
    incoming_.clear();
    cancelled_.clear();
  }

  bool running() const { return thread_.joinable(); }

  void Add(std::unique_ptr<Job> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming_.push_back(std::move(job));
      // Counted from the moment it is queued, not from when the transfer begins.
      ++active_;
    }
    curl_multi_wakeup(multi_);
  }

  // Only leaves a note for the thread, because the transfer's handles may not be touched from
  // here.
  void Cancel(uint64_t id) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      cancelled_.push_back(id);
    }
    curl_multi_wakeup(multi_);
  }

  size_t active() const { return active_; }

 private:
  void Run() {
    std::unordered_map<CURL*, std::unique_ptr<Job>> live;
    for (;;) {
      std::vector<std::unique_ptr<Job>> fresh;
      std::vector<uint64_t> cancels;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) break;
        // Swapping the queues out keeps the lock short, so callers never wait for network work.
        fresh.swap(incoming_);
        cancels.swap(cancelled_);
      }
      // New jobs begin before cancels are looked at, so a request added and cancelled in the same
      // round is found among the live ones.
      for (std::unique_ptr<Job>& job : fresh) Begin(std::move(job), live);
      for (uint64_t id : cancels) {
        // Live jobs are keyed by curl handle, so an id takes a scan. An id that is not found
        // belongs to a transfer that has already ended.
        for (auto it = live.begin(); it != live.end(); ++it) {
          if (it->second->request->id != id) continue;
          Finish(it->second.get());
          live.erase(it);
          --active_;
          break;
        }
      }
      int stillRunning = 0;
      curl_multi_perform(multi_, &stillRunning);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = live.find(msg->easy_handle);
        if (it == live.end()) continue;
        // The result is read before Finish, because removing the handle makes the message invalid.
        Deliver(*it->second, msg->data.result);
        Finish(it->second.get());
        live.erase(it);
        --active_;
      }
      // Sleeps until a socket is ready, a curl timer is due, a wakeup arrives or one second
      // passes. A wakeup sent just before the call still ends it at once, so a new job is not left
      // waiting.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Shutdown: abandon whatever is still in flight.
    for (auto& [easy, job] : live) Finish(job.get());
    active_ = 0;
  }

  void Begin(std::unique_ptr<Job> job, std::unordered_map<CURL*, std::unique_ptr<Job>>& live) {
    CURL* e = curl_easy_init();
    if (!e) {
      HttpResponse r;
      r.error = "could not create a request";
      Post(job->request, std::move(r));
      --active_;
      return;
    }
    job->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, job->request->url.c_str());
    // Signals would hit the game's threads; timeouts are handled by the multi loop instead.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job->timeoutMs);
    // Connecting gets at most 10 seconds of the total: 5000 ms allows all 5000, while a longer
    // total stops at 10000.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(job->timeoutMs, 10000L));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Neither the address nor a redirect can lead to another scheme, such as a local file.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "CannonRidge/" CR_VERSION);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    // The map takes over the pointer but the Job itself does not move, so this address and the
    // error buffer's stay valid.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorText);
    if (job->method != "GET" && job->method != "POST")
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, job->method.c_str());
    if (job->method != "GET" && job->method != "HEAD") {
      // The size must be set before the copy, which then takes exactly that many bytes, zero bytes
      // included.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->body.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, job->body.c_str());
    }
    for (const std::string& h : job->headers)
      job->headerList = curl_slist_append(job->headerList, h.c_str());
    if (job->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headerList);
    curl_multi_add_handle(multi_, e);
    live.emplace(e, std::move(job));
  }

  // The handle leaves the multi before it is freed, and the header list goes last because the
  // handle refers to it.
  void Finish(Job* job) {
    curl_multi_remove_handle(multi_, job->easy);
    curl_easy_cleanup(job->easy);
    curl_slist_free_all(job->headerList);
    job->easy = nullptr;
    job->headerList = nullptr;
  }

  void Deliver(Job& job, CURLcode code) {
    HttpResponse r;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (code == CURLE_OK) {
      // A 404 is a completed transfer: its outcome is HttpError, its error "HTTP status 404", and
      // its body is still handed over.
      r.outcome = r.status >= 400 ? HttpOutcome::HttpError : HttpOutcome::Success;
      if (!r.ok()) r.error = "HTTP status " + std::to_string(r.status);
      r.body = std::move(job.received);
    } else {
      r.outcome =
          code == CURLE_OPERATION_TIMEDOUT ? HttpOutcome::Timeout : HttpOutcome::ConnectionFailed;
      // A failed transfer passes on no partial body. The size limit is named first, then libcurl's
      // detailed text, then its general one.
      r.error = job.tooLarge       ? "reply larger than the limit"
                : job.errorText[0] ? job.errorText
                                   : curl_easy_strerror(code);
    }
    Post(job.request, std::move(r));
  }

  static void Post(const std::shared_ptr<HttpRequest>& request, HttpResponse r) {
    MainThreadQueue::Push([request, r = std::move(r)]() mutable {
      if (request->isDone) return;  // cancelled meanwhile
      request->response = std::move(r);
      request->isDone = true;
      if (request->completed) {
        // Moved out before the call, so it runs once and its captures are freed afterwards. A
        // callback that holds its own request would otherwise keep both alive.
        auto callback = std::move(request->completed);
        request->completed = nullptr;
        callback(request->response);
      }
    });
  }

  std::thread thread_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  bool stop_ = false;
  std::vector<std::unique_ptr<Job>> incoming_;
  std::vector<uint64_t> cancelled_;
  std::atomic<size_t> active_{0};
};

Worker& TheWorker() {
  // The queue must outlive the worker: a request finishing during exit still pushes to it.
  MainThreadQueue::Instance();
  static Worker worker;
  return worker;
}

uint64_t nextId = 1;

// The negated test also catches NaN, which like zero, negative or too large values becomes the
// default. 2.5 gives 2500, and tiny values are raised to 1 ms because libcurl reads 0 as no limit.
long TimeoutMs(float seconds) {
  if (!(seconds > 0) || seconds > HttpClient::DEFAULT_TIMEOUT)
    seconds = HttpClient::DEFAULT_TIMEOUT;
  return std::max(1L, static_cast<long>(seconds * 1000.0f));
}

std::shared_ptr<HttpRequest> Submit(std::unique_ptr<Job> job, HttpClient::Callback completed) {
  std::shared_ptr<HttpRequest> request = job->request;
  request->completed = std::move(completed);
  if (!HttpClient::running() && !StartNetModule()) {
    Log::Error("Web request to ", request->url, " cannot start: the web client is not available");
    HttpResponse r;
    r.error = "web client not available";
    // Even this failure is answered through the queue, so the caller holds the request before its
    // callback runs.
    MainThreadQueue::Push([request, r] {
      request->response = r;
      request->isDone = true;
      if (request->completed) request->completed(request->response);
    });
    return request;
  }
  TheWorker().Add(std::move(job));
  return request;
}

std::unique_ptr<Job> MakeJob(const std::string& method, const std::string& url, float timeout) {
  auto job = std::make_unique<Job>();
  job->request = std::make_shared<HttpRequest>();
  job->request->id = nextId++;
  job->request->url = url;
  job->method = method;
  job->timeoutMs = TimeoutMs(timeout);
  return job;
}

}  // namespace

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, float timeoutSeconds,
                                             const Headers& headers, Callback completed) {
  std::unique_ptr<Job> job = MakeJob("GET", url, timeoutSeconds);
  job->headers = headers;
  return Submit(std::move(job), std::move(completed));
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, const std::string& body,
                                              const std::string& contentType, float timeoutSeconds,
                                              Callback completed) {
  std::unique_ptr<Job> job = MakeJob("POST", url, timeoutSeconds);
  job->body = body;
  job->headers.push_back("Content-Type: " + contentType);
  return Submit(std::move(job), std::move(completed));
}

std::shared_ptr<HttpRequest> HttpClient::Send(const std::string& method, const std::string& url,
                                              const std::string& body, const Headers& headers,
                                              float timeoutSeconds, Callback completed) {
  std::unique_ptr<Job> job = MakeJob(method, url, timeoutSeconds);
  job->body = body;
  job->headers = headers;
  return Submit(std::move(job), std::move(completed));
}

// Takes effect at once for the caller, and the callback is not run. Telling the worker only ends
// the transfer early; a null or finished request is ignored.
void HttpClient::Cancel(const std::shared_ptr<HttpRequest>& request) {
  if (!request || request->isDone) return;
  // Marked done without an answer: a reply already queued is dropped on arrival.
  request->isDone = true;
  request->completed = nullptr;
  request->response = HttpResponse{};
  request->response.error = "cancelled";
  if (TheWorker().running()) TheWorker().Cancel(request->id);
}

// Covers queued and running requests. It may reach 0 before the last callback has run, since the
// answer still waits in the main thread's queue.
size_t HttpClient::activeCount() {
  return TheWorker().active();
}

bool HttpClient::Start() {
  if (TheWorker().Start()) return true;
  Log::Error("Web client could not start (libcurl)");
  return false;
}

void HttpClient::Stop() {
  TheWorker().Stop();
}

bool HttpClient::running() {
  return TheWorker().running();
}
