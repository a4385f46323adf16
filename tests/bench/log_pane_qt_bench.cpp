// The shell's own costs: appending to the real log widget when it is full
// (every append drops the oldest line) against appending to an empty one
// (appends must not grow with the log), the memory of a full pane, and the
// start-up, from process start until the first activation of the main window
// has run.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/main_window.h"
#include "platform/qt/qt_log_pane.h"
#include "../support/scripted_messages.h"
#include "platform/qt/qt_message_boxes.h"

namespace {

using namespace vantrel;
using Clock = std::chrono::steady_clock;

constexpr int kAppendedLines = 10'000;
// A line of a ROM listing, as wide as the real ones, and one of the byte monitor.
constexpr const char* kLine = "0123  1010101010  0x2AA  A EXCHANGE C[W]         OK";
// A word line marked Fail, as a read of the wrong chip fills the pane with.
constexpr const char* kFailLine = "10123  2AA A EXCHANGE C[W]               Fail  < 3FF >";
constexpr const char* kMonitorLine = "65 41 01000001";

// Seconds of one timed round, by benchmark, for the ratio printed at the end.
std::map<std::string, double> g_roundSeconds;

// A program folder whose COM1 points nowhere: the window starts without a board.
class QuietFolder {
 public:
  QuietFolder() { QFile::link(dir_.filePath("nowhere"), dir_.filePath("COM1")); }
  QString Path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

std::unique_ptr<TForm2> StartedWindow(const QuietFolder& folder) {
  auto form = std::make_unique<TForm2>(folder.Path());
  form->show();
  if (!QTest::qWaitFor([&] { return form->StartedUp(); }, 10'000)) qFatal("the main window did not start up");
  return form;
}

double AppendRound(TForm2& form, const char* line) {
  const auto start = Clock::now();
  for (int i = 0; i < kAppendedLines; ++i) form.Log().AppendLine(line);
  QCoreApplication::processEvents();  // layout and paint, as the program would
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void RunAppendRounds(benchmark::State& state, const std::string& key, TForm2& form,
                     const std::function<void()>& restore, const char* line = kLine) {
  double total = 0;
  for (auto _ : state) {
    const double seconds = AppendRound(form, line);
    state.SetIterationTime(seconds);
    total += seconds;
    restore();
  }
  g_roundSeconds[key] = total / static_cast<double>(state.iterations());
  state.counters["ns_per_line"] = total / static_cast<double>(state.iterations()) / kAppendedLines * 1e9;
}

void BM_AppendToEmptyLog(benchmark::State& state) {
  QuietFolder folder;
  auto form = StartedWindow(folder);
  form->Log().Clear();
  RunAppendRounds(state, "empty", *form, [&] { form->Log().Clear(); });
}

// A pane filled to its limit with `line` at once, then `line` appended to it.
void AppendToFullLog(benchmark::State& state, const std::string& key, const char* line) {
  QuietFolder folder;
  auto form = StartedWindow(folder);
  QPlainTextEdit& memo = *form->findChild<QPlainTextEdit*>(QStringLiteral("rzMemo"));
  std::string text;
  text.reserve(static_cast<std::size_t>(kLogPaneLineLimit) * (std::char_traits<char>::length(line) + 1));
  for (int i = 0; i < kLogPaneLineLimit; ++i) (text += line) += '\n';
  memo.setPlainText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  QCoreApplication::processEvents();
  if (form->Log().LineCount() != kLogPaneLineLimit) state.SkipWithError("the pane is not full");
  // A full pane stays full: every round drops as many lines as it appends.
  RunAppendRounds(state, key, *form, [] {}, line);
}

void BM_AppendToFullLog(benchmark::State& state) { AppendToFullLog(state, "full", kLine); }
// Fail lines stand out in the pane; they must not append slower for it.
void BM_AppendFailLinesToFullLog(benchmark::State& state) { AppendToFullLog(state, "full of Fail", kFailLine); }

BENCHMARK(BM_AppendToEmptyLog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AppendToFullLog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AppendFailLinesToFullLog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Seconds since this process started, from the kernel's record of its start.
double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string field;
  // Field 22 is the start time in clock ticks after boot; field 2 may hold
  // blanks, so skip to its closing parenthesis first.
  std::getline(stat, field, ')');
  for (int i = 3; i <= 22 && stat >> field;) ++i;
  const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

// Heap in use, in megabytes: unlike the resident size, it falls when memory
// is freed, so a full pane's share can be told from what the allocator keeps.
double HeapInUseMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

// The memory of a pane filled to its limit through the log, with the byte
// monitor's short lines and with ROM listing lines, and what appending four
// times as many lines after that adds (nothing, when the bound holds).
void PrintFullPaneMemory() {
  for (const char* line : {kMonitorLine, kLine}) {
    QuietFolder folder;
    auto form = StartedWindow(folder);
    const auto fill = [&] {
      for (int i = 0; i < kLogPaneLineLimit; ++i) form->Log().AppendLine(line);
      QCoreApplication::processEvents();
    };
    const double before = HeapInUseMegabytes();
    fill();
    const double full = HeapInUseMegabytes();
    for (int round = 0; round < 4; ++round) fill();
    const double later = HeapInUseMegabytes();
    std::printf("log pane memory: a full pane of %d lines of \"%s\" takes %.1f MB; four times as many lines "
                "appended after it: %+.1f MB\n",
                kLogPaneLineLimit, line, full - before, later - full);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto mainEntered = Clock::now();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  fakes::ScriptedMessages boxes;
  boxes.AllowEveryBox(false);  // no box may block a benchmark
  QtMessageBoxes::AnswerWith(&boxes);
  {
    QuietFolder folder;
    auto form = StartedWindow(folder);
    const double fromMain = std::chrono::duration<double>(Clock::now() - mainEntered).count();
    std::printf("start-up: first activation done %.1f ms after process start (%.1f ms after main)\n",
                SecondsSinceProcessStart() * 1e3, fromMain * 1e3);
  }

  PrintFullPaneMemory();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto empty = g_roundSeconds.find("empty");
  const auto full = g_roundSeconds.find("full");
  if (empty != g_roundSeconds.end() && full != g_roundSeconds.end()) {
    std::printf("log pane: %d lines appended to a full pane (%d lines, dropping the oldest) take %.2f times as "
                "long as to an empty one\n",
                kAppendedLines, kLogPaneLineLimit, full->second / empty->second);
  }
  QtMessageBoxes::AnswerWith(nullptr);
  return 0;
}
