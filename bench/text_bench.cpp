// Cost of the interface texts: the HUD redraws counters often, and a language switch refreshes
// every visible text at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/text/localization_settings.h"
#include "platform/text/localized_string.h"
#include "platform/text/smart_format.h"

namespace {

void BM_SmartFormatCoinsRussian(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    SmartArguments args{12500 + (n++ & 1023)};
    benchmark::DoNotOptimize(
        SmartFormat::Format("{0:N0} {0:plural:монета|монеты|монет}", args, "ru"));
  }
}
BENCHMARK(BM_SmartFormatCoinsRussian);

void BM_LookupAndFormat(benchmark::State& state) {
  LocalizationSettings::Reset();
  LocalizationSettings::EnsureLoaded();
  int n = 0;
  for (auto _ : state) {
    SmartArguments args{n++ & 1023};
    benchmark::DoNotOptimize(
        LocalizationSettings::GetLocalizedString("common", "coins_amount", args));
  }
}
BENCHMARK(BM_LookupAndFormat);

// Switching the language with 200 texts on screen (a full menu with the roster open).
void BM_LocaleSwitchRefreshes200Texts(benchmark::State& state) {
  LocalizationSettings::Reset();
  LocalizationSettings::EnsureLoaded();
  std::vector<LocalizedString> texts(200, LocalizedString{"common", "coins_amount"});
  size_t chars = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    texts[i].SetArgument(0, static_cast<int>(i));
    texts[i].StringChanged.Add(&texts[i], [&chars](const std::string& t) { chars += t.size(); });
  }
  int index = 0;
  for (auto _ : state) {
    index = 1 - index;
    LocalizationSettings::SetSelectedLocale(index);
  }
  benchmark::DoNotOptimize(chars);
  LocalizationSettings::Reset();
}
BENCHMARK(BM_LocaleSwitchRefreshes200Texts);

}  // namespace
