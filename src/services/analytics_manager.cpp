#include "services/analytics_manager.h"

#include "platform/analytics/analytics_sdk.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "state/global_manager.h"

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
  Log::Info(CurrentLevelName());
}

void AnalyticsManager::SendToAppmetricaLevelFinish() {
  Log::Info(CurrentLevelName());
}

void AnalyticsManager::SendToAppmetricaLevelFail() {
  Log::Info(CurrentLevelName());
}
