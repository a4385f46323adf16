// A whole read of a 1024-word chip from vantrel-boardsim on a pseudo-terminal,
// through the real Qt serial port and log pane: with the simulator paced at
// 19200 baud and streaming on until the stop reaches it, behind an adapter
// latency of 0 or 16 ms, the wall time from the first byte the program sends
// to "Success!" over the wire time of the bytes exchanged (the wire alone
// gives 1.00), and the same less the latency; unpaced, the words per second
// the program sustains. Beside it, the same read through vantrel-cli as a
// whole process, from its start to its exit (PC Connect included), over the
// wire time of the words alone.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

#include "../unit/board/board_fakes.h"
#include "../unit/board/stand_in_microcode.h"
#include "board/rom_read.h"
#include "board/socket_probe.h"
#include "catalogue/catalogue_files.h"
#include "catalogue/definition_line.h"
#include "boardsim_process.h"
#include "platform/qt/qt_log_pane.h"
#include "platform/qt/qt_serial_port.h"
#include "../unit/board/test_chips.h"

namespace {

using namespace vantrel;
using Clock = std::chrono::steady_clock;

constexpr int kWords = 1024;
// Ten bits (start, eight data, stop) at 19200 baud.
constexpr double kByteSeconds = 10.0 / 19200.0;
// Up to "Success!": the PC sends the command, 2 + 2 + 2 + 1 parameter bytes;
// the board five acknowledgements and the words.
constexpr int kParameterBytes = 8 + 5;
constexpr int kBytesExchanged = kParameterBytes + 2 * kWords;

// Notes when "Success!" is logged.
class TimedLog : public LogPane {
 public:
  explicit TimedLog(LogPane& log) : log_(log) {}
  void AppendLine(std::string_view line) override {
    log_.AppendLine(line);
    if (line.starts_with("Calculator Model:")) header = Clock::now();
    if (line == "Success!") {
      success = Clock::now();
      if (onSuccess) onSuccess();
    }
  }
  int LineCount() const override { return log_.LineCount(); }
  std::string LastLine() const override { return log_.LastLine(); }
  void ReplaceLastLine(std::string_view line) override { log_.ReplaceLastLine(line); }
  void Clear() override { log_.Clear(); }

  Clock::time_point header;  // the last parameter acknowledged
  Clock::time_point success;
  std::function<void()> onSuccess;

 private:
  LogPane& log_;
};

struct ReadTimes {
  double toSuccess = 0;     // seconds from the command to "Success!"
  double toParameters = 0;  // seconds from the command to the last acknowledgement
};

// A chip of our own making at 400 for the simulator; its file's path.
std::string WriteChipImage(const QTemporaryDir& folder) {
  const std::string image = folder.filePath(QStringLiteral("chip.txt")).toStdString();
  std::ofstream words(image);
  for (int i = 0; i < kWords; ++i) words << std::hex << (i * 37 + 5) % 1024 << '\n';
  return image;
}

ReadTimes ReadOnce(bool paced, int latencyMs) {
  QTemporaryDir folder;
  const std::string image = WriteChipImage(folder);
  std::vector<std::string> arguments{"--folder", folder.path().toStdString(), "--com", "1", "--rom", "400=" + image};
  if (paced) arguments.push_back("--pace");
  arguments.insert(arguments.end(), {"--latency", std::to_string(latencyMs)});
  BoardsimProcess simulator(VANTREL_BOARDSIM, arguments);

  QPlainTextEdit widget;
  SetUpLogWidget(widget);
  QtLogPane pane(widget);
  TimedLog log(pane);
  QtSerialPort port(folder.path());
  fakes::ScriptedMessages messages;
  fakes::FakeWindow window;
  CommandCycle cycle;
  PortSelection ports(cycle);
  BoardDriver driver(cycle, ports, port, log, messages, window, [](std::function<void()> show) { show(); });
  fakes::StandInMicrocode microcode;
  microcode.reference = {"000"};  // no question at the end
  RomRead romRead(cycle, microcode);
  cycle.AddTransaction(romRead);
  port.OnBytesReceived([&](std::string_view bytes) { driver.Received(bytes); });
  if (port.SetComNumber(1) != PortOpening::kDone || port.Open() != PortOpening::kDone) {
    throw std::runtime_error("cannot open the simulator's port");
  }

  // As in the program, PC Connect comes first: the simulator looks for a new
  // client only every 50 ms, which a read on a port opened long before never pays.
  driver.Run([&] { return cycle.modeButtClick(); });
  QElapsedTimer connecting;
  connecting.start();
  while (!cycle.IsIdle() && connecting.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  if (!cycle.IsIdle()) throw std::runtime_error("PC Connect went unanswered");

  QEventLoop loop;
  log.onSuccess = [&] { loop.quit(); };
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  const Clock::time_point start = Clock::now();
  driver.Run([&] {
    return romRead.StartROMread(fakes::ReadChip(0x400, kWords, 0x230, 0x230 << 6, false, false, "67", ""),
                                VoltageCheck{});
  });
  loop.exec();
  if (romRead.Words().size() != kWords) throw std::runtime_error("the read did not finish");
  return {std::chrono::duration<double>(log.success - start).count(),
          std::chrono::duration<double>(log.header - start).count()};
}

// The best run of each is reported beside the mean: on a busy machine the
// others measure the machine.
void PacedReadOverWireTime(benchmark::State& state) {
  const int latencyMs = static_cast<int>(state.range(0));
  double best = 1e9;
  double parameters = 1e9;
  for (auto _ : state) {
    const ReadTimes times = ReadOnce(true, latencyMs);
    state.SetIterationTime(times.toSuccess);
    best = std::min(best, times.toSuccess);
    parameters = std::min(parameters, times.toParameters);
  }
  const double wire = kBytesExchanged * kByteSeconds;
  state.counters["best_ratio_to_wire"] = best / wire;
  state.counters["best_less_latency_to_wire"] = (best - latencyMs / 1000.0) / wire;
  // Where the time beyond the wire goes: the five parameter round trips (the
  // command, 7 parameter bytes and 5 acknowledgements on the wire), and the
  // stream from then on.
  state.counters["parameters_ms_over_wire"] = (parameters - kParameterBytes * kByteSeconds) * 1000;
  state.counters["stream_ms_over_wire"] =
      (best - parameters - (kBytesExchanged - kParameterBytes) * kByteSeconds) * 1000;
}
BENCHMARK(PacedReadOverWireTime)->Arg(0)->Arg(16)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The whole vantrel-cli process reading the chip at 400, the simulator
// paced behind the default adapter latency.
double CliReadOnce() {
  QTemporaryDir folder;
  const std::string image = WriteChipImage(folder);
  BoardsimProcess simulator(VANTREL_BOARDSIM,
                            {"--folder", folder.path().toStdString(), "--com", "1", "--rom", "400=" + image, "--pace"});
  const QString program = folder.filePath(QStringLiteral("vantrel-cli"));
  QFile::copy(QStringLiteral(VANTREL_CLI), program);
  QFile::copy(QStringLiteral(VANTREL_CODES_FILE), folder.filePath(QStringLiteral("OCM.dat")));
  WriteDefinitionFile(folder.path().toStdString() + "/", DefinitionOfLine("BENCH-0001~67~400~400~0~0~0~0~230~-1~~0~0~0~"));
  QProcess process;
  const Clock::time_point start = Clock::now();
  process.start(program, {QStringLiteral("read"), QStringLiteral("BENCH-0001 67"), QStringLiteral("--link-ok"),
                          QStringLiteral("--quiet"), QStringLiteral("--port"), QStringLiteral("COM1")});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) throw std::runtime_error("the tool's read failed");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void CliPacedReadOverWireTime(benchmark::State& state) {
  double best = 1e9;
  for (auto _ : state) {
    const double seconds = CliReadOnce();
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  state.counters["best_ratio_to_words_wire"] = best / (2 * kWords * kByteSeconds);
}
BENCHMARK(CliPacedReadOverWireTime)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Probe Socket: both banks' 0000-0FFF, 8,192 words, paced at 19200 baud
// behind an adapter latency, from the first byte sent to the report; over
// the wire time of the words and the two reads' parameters.
double ProbeOnce(int latencyMs) {
  QTemporaryDir folder;
  const std::string image = WriteChipImage(folder);
  BoardsimProcess simulator(VANTREL_BOARDSIM, {"--folder", folder.path().toStdString(), "--com", "1", "--rom",
                                               "400=" + image, "--pace", "--latency", std::to_string(latencyMs)});
  QPlainTextEdit widget;
  SetUpLogWidget(widget);
  QtLogPane log(widget);
  QtSerialPort port(folder.path());
  fakes::ScriptedMessages messages;
  fakes::FakeWindow window;
  CommandCycle cycle;
  PortSelection ports(cycle);
  BoardDriver driver(cycle, ports, port, log, messages, window, [](std::function<void()> show) { show(); });
  fakes::StandInMicrocode microcode;
  RomRead romRead(cycle, microcode);
  SocketProbe probe(cycle, romRead);
  cycle.AddTransaction(romRead);
  port.OnBytesReceived([&](std::string_view bytes) { driver.Received(bytes); });
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] { driver.Tick(); });
  ticks.start(kTickInterval.count());
  if (port.SetComNumber(1) != PortOpening::kDone || port.Open() != PortOpening::kDone) {
    throw std::runtime_error("cannot open the simulator's port");
  }
  driver.Run([&] { return cycle.modeButtClick(); });
  QElapsedTimer connecting;
  connecting.start();
  while (!cycle.IsIdle() && connecting.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  if (!cycle.IsIdle()) throw std::runtime_error("PC Connect went unanswered");

  const Clock::time_point start = Clock::now();
  driver.Run([&] { return probe.Start(ProbeBanks::kBoth, VoltageCheck{}); });
  // The end is looked for every 2 ms, in an event loop that sleeps between.
  QEventLoop loop;
  Clock::time_point end;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    // The timer follows the interval the board link asks for, as the window's does.
    if (window.timerInterval > 0 && ticks.interval() != window.timerInterval) ticks.setInterval(window.timerInterval);
    if (window.probes.empty()) return;
    end = Clock::now();
    loop.quit();
  });
  look.start(2);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
  if (window.probes.empty()) throw std::runtime_error("the probe did not finish");
  return std::chrono::duration<double>(end - start).count();
}

void PacedProbeOverWireTime(benchmark::State& state) {
  const int latencyMs = static_cast<int>(state.range(0));
  double best = 1e9;
  for (auto _ : state) {
    const double seconds = ProbeOnce(latencyMs);
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  const double wire = (2 * kParameterBytes + 2 * 2 * static_cast<int>(kProbeBankWords)) * kByteSeconds;
  state.counters["best_ratio_to_wire"] = best / wire;
}
BENCHMARK(PacedProbeOverWireTime)->Arg(0)->Arg(16)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void UnpacedWordsPerSecond(benchmark::State& state) {
  double best = 1e9;
  for (auto _ : state) {
    const double seconds = ReadOnce(false, 16).toSuccess;
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  state.counters["best_words_per_s"] = kWords / best;
}
BENCHMARK(UnpacedWordsPerSecond)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
