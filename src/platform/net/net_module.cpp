#include "platform/net/net_module.h"

#include "platform/net/http_client.h"
#include "platform/net/main_thread_queue.h"

bool StartNetModule() {
  MainThreadQueue::Install();
  return HttpClient::Start();
}

void StopNetModule() {
  HttpClient::Stop();
  MainThreadQueue::Instance().Clear();
  MainThreadQueue::Uninstall();
}
