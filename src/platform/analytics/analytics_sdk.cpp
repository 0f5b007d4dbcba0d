/*
 * Marks the analytics client started, logging only on the first call.
 */
#include "platform/analytics/analytics_sdk.h"

#include "platform/core/log.h"

void AnalyticsSdk::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  Log::Debug("Analytics client started (offline build: nothing is sent)");
}
