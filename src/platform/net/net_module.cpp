/*
 * Ties the request worker to the main-thread queue, which is installed first and removed last.
 */
#include "platform/net/net_module.h"

#include "platform/net/http_client.h"
#include "platform/net/main_thread_queue.h"

#include <chrono>
#include <thread>

bool StartNetModule() {
  MainThreadQueue::Install();
  return HttpClient::Start();
}

void StopNetModule(double drainSeconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(drainSeconds);
  while (HttpClient::activeCount() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The worker stops before the queue is cleared; an outcome queued after the clearing would
  // outlive this run.
  HttpClient::Stop();
  MainThreadQueue::Instance().Clear();
  MainThreadQueue::Uninstall();
}
