// One preference write on a real store (SQLite in WAL mode in a temporary folder on disk):
// SetInt of a changing value and SetString. Google Benchmark's own figure is the mean per write,
// which includes the rare automatic checkpoint (an fsync); the counter median_us is the median
// of the individually timed writes, the figure the write budget is about.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/PrefStore.h"
#include "host/TempDirectory.h"
#include "host/backends/sqlite/SqlitePrefStore.h"

namespace {

using TempFolder = host::TempDirectory;

double Percentile(std::vector<double>& samples, double fraction) {
  if (samples.empty()) return 0.0;
  const auto nth = samples.begin() + static_cast<std::ptrdiff_t>(fraction * (samples.size() - 1));
  std::nth_element(samples.begin(), nth, samples.end());
  return *nth;
}

// Times each call of write(store, i) on its own; reports the median and the 99th percentile.
template <class Write>
void MeasureWrites(benchmark::State& state, Write write) {
  TempFolder folder;
  host::SqlitePrefStore store(folder.Path() / "prefs" / "prefs.sqlite3");
  for (int i = 0; i < 100; ++i) write(store, i);  // warm the page cache and the statements
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(state.max_iterations));
  int32_t i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    write(store, i++);
    const auto stop = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }
  state.counters["median_us"] = Percentile(samples, 0.5);
  state.counters["p99_us"] = Percentile(samples, 0.99);
}

void BM_PrefSetInt(benchmark::State& state) {
  MeasureWrites(state, [](host::PrefStore& store, int32_t i) { store.SetInt("Coins", i); });
}

void BM_PrefSetString(benchmark::State& state) {
  std::array<std::string, 16> values;
  for (size_t k = 0; k < values.size(); ++k) {
    values[k] = "2024-06-0" + std::to_string(k % 9 + 1) + "T12:00:00Z session " + std::to_string(k);
  }
  MeasureWrites(state, [&values](host::PrefStore& store, int32_t i) {
    store.SetString("LastSessionDate", values[static_cast<size_t>(i) % values.size()]);
  });
}

}  // namespace

BENCHMARK(BM_PrefSetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefSetString)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
