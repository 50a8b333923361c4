// Network costs paid on the main thread: asking whether the machine is online.
#include <benchmark/benchmark.h>

#include "platform/net/Connectivity.h"

namespace {

// Asked every frame the shop or a banner is shown; a frame has room for well under 2 ms of it.
void BM_ConnectivityAnswer(benchmark::State& state) {
  lf::SystemConnectivity connectivity;
  for (auto _ : state) benchmark::DoNotOptimize(connectivity.IsConnected());
}
BENCHMARK(BM_ConnectivityAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
