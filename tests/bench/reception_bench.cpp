// Cost of one received byte through the command cycle: idle with the byte
// monitor off (dropped) and on (one log line a byte), and the PC Connect
// reply arriving one byte per event. The log keeps only its last line, so
// the figures are the core's own, not a widget's.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "../unit/board/board_fakes.h"

namespace {

using namespace vantrel;

struct Rig {
  fakes::FakePort port;
  fakes::FakeLog log{1};  // the last line only: the figures are the core's, not a vector's
  fakes::ScriptedMessages messages;
  fakes::FakeWindow window;
  CommandCycle cycle;
  PortSelection ports{cycle};
  BoardDriver driver{cycle, ports, port, log, messages, window, [](std::function<void()> show) { show(); }};
  void Command(const std::function<Effects()>& step) { driver.Run(step); }
};

void ReportBytes(benchmark::State& state, std::int64_t bytes) {
  state.SetItemsProcessed(bytes);
  state.counters["time_per_byte"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Idle, arrivals of state.range(0) bytes each.
void IdleReception(benchmark::State& state, bool developerMode) {
  Rig rig;
  rig.window.developerMode = developerMode;
  std::string arrival;
  for (std::int64_t i = 0; i < state.range(0); ++i) arrival.push_back(static_cast<char>(i * 37));
  for (auto _ : state) {
    rig.driver.Received(arrival);
    benchmark::DoNotOptimize(rig.cycle.Buffered().data());
  }
  ReportBytes(state, static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_IdleMonitorOff(benchmark::State& state) { IdleReception(state, false); }
void BM_IdleMonitorOn(benchmark::State& state) { IdleReception(state, true); }
BENCHMARK(BM_IdleMonitorOff)->Arg(1)->Arg(64);
BENCHMARK(BM_IdleMonitorOn)->Arg(1)->Arg(64);

// A whole PC Connect: the command starts, then its two reply bytes arrive
// in separate events and end it. Per byte, so the start is shared by two.
void BM_PcConnectOneByteEvents(benchmark::State& state) {
  Rig rig;
  const std::string first(1, static_cast<char>(cmdInit));
  const std::string version(1, static_cast<char>(42));
  for (auto _ : state) {
    rig.Command([&] { return rig.cycle.modeButtClick(); });
    rig.driver.Received(first);
    rig.driver.Received(version);
    benchmark::DoNotOptimize(rig.cycle.State());
  }
  ReportBytes(state, static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_PcConnectOneByteEvents);

}  // namespace

BENCHMARK_MAIN();
