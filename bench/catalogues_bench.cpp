// Start-up cost of reading and checking the authored catalogues.
#include <benchmark/benchmark.h>

#include <string>

#include "state/catalogues.h"

static void BM_CataloguesLoad(benchmark::State& state) {
  const std::string dir = Catalogues::DefaultDirectory();
  for (auto _ : state) {
    Catalogues c;
    std::string error = c.Load(dir);
    benchmark::DoNotOptimize(error);
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_CataloguesLoad)->Unit(benchmark::kMillisecond);
