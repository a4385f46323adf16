// A re-flash of a full firmware image (every block below the boot area) from
// the main window, through the real serial port, against the board simulator
// paced at 19200 baud both ways. Reports the wall time against the wire time
// of the bytes exchanged (10 bits a byte), and the program's turnaround: from
// a reply handed to the program to the next packet written, median and maximum.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/main_window.h"
#include "boardsim_process.h"
#include "run_until.h"
#include "firmware/fug_image.h"
#include "../support/hex_records.h"
#include "platform/qt/qt_file_dialogs.h"
#include "../support/scripted_messages.h"
#include "platform/qt/qt_message_boxes.h"

namespace {

using namespace vantrel;
using Clock = std::chrono::steady_clock;

constexpr double kSecondsPerByte = 10.0 / 19200.0;
constexpr int kWaitMs = 180'000;

// Bytes on the line for a re-flash of `blocks` blocks, both ways.
double WireSeconds(std::size_t blocks) {
  const double pc = 1 + 1 + 2 + 77.0 * blocks + 1 + 2 + 1;  // boot, EEPROM write, blocks, closing, exit
  const double board = 3 + 12.0 * blocks + 3;
  return (pc + board) * kSecondsPerByte;
}

HexWords FullImage() {
  HexWords words(iBootStart);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint16_t>((i * 2654435761u >> 9) & 0x3FFF);
  words[0] = 0x2805;
  return words;
}

bool HasLine(TForm2& form, const std::string& line) {
  const auto lines = form.Log().Lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void BM_ReflashFullImagePaced(benchmark::State& state) {
  QTemporaryDir dir;
  const QString hexPath = dir.filePath(QStringLiteral("full.hex"));
  {
    QFile file(hexPath);
    const std::string text = fixtures::HexFileOf(FullImage());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0) {
      state.SkipWithError("cannot write the image");
      return;
    }
  }
  BoardsimProcess board(VANTREL_BOARDSIM, {"--folder", dir.path().toStdString(), "--com", "1", "--pace"});
  fakes::ScriptedMessages boxes;
  QtMessageBoxes::AnswerWith(&boxes);
  struct ShowBoxesAgain {
    ~ShowBoxesAgain() { QtMessageBoxes::AnswerWith(nullptr); }
  } showBoxesAgain;  // whichever way the benchmark ends
  boxes.Expect(fakes::ScriptedMessages::Kind::Message);  // "No ROM files found": the folder holds no definition
  FileDialogScript::Begin();
  TForm2 form(dir.path());
  form.show();
  if (!RunUntil([&] { return HasLine(form, "Software Version         = 23"); }, 10'000)) {
    state.SkipWithError("no PC Connect");
    return;
  }

  // Every arrival goes through here: the time the cycle takes with a reply
  // that makes it send the next packet is the program's turnaround.
  std::vector<double> turnaroundsUs;
  form.Port().OnBytesReceived([&](std::string_view bytes) {
    CommandCycle& cycle = form.Cycle();
    const bool reflashing = cycle.State() >= kStateReflashFirst && cycle.State() <= kStateReflashLast;
    const auto start = Clock::now();
    form.Driver().Received(bytes);
    const auto end = Clock::now();
    if (reflashing && cycle.Buffered().empty() && !cycle.IsIdle()) {
      turnaroundsUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  });

  for (auto _ : state) {
    FileDialogScript::ExpectFile(hexPath.toStdString());
    boxes.Expect(fakes::ScriptedMessages::Kind::OkCancel, true);
    const auto start = Clock::now();
    form.findChild<QPushButton*>(QStringLiteral("flashButt"))->click();
    const bool done = RunUntil([&] { return HasLine(form, "Upgrading CPU operating system... >OK"); }, kWaitMs, 2);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!done) {
      state.SkipWithError("the re-flash did not end with success");
      return;
    }
    state.SetIterationTime(seconds);

    // No "fug.dat" in the folder: every block of the image goes out.
    const FugBlocks image = FillListTo32(FullImage().size(), FullImage());
    const std::size_t blocks = BlocksToProgram(image, nullptr).size();
    std::sort(turnaroundsUs.begin(), turnaroundsUs.end());
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["wall_per_wire"] = seconds / WireSeconds(blocks);
    state.counters["turnaround_median_us"] = turnaroundsUs[turnaroundsUs.size() / 2];
    state.counters["turnaround_max_us"] = turnaroundsUs.back();
    std::printf("re-flash of %zu blocks: %.2f s wall, %.2f s on the wire, ratio %.3f (target at most 1.10); "
                "turnaround median %.0f us, max %.0f us over %zu packets\n",
                blocks, seconds, WireSeconds(blocks), seconds / WireSeconds(blocks),
                turnaroundsUs[turnaroundsUs.size() / 2], turnaroundsUs.back(), turnaroundsUs.size());
  }
  FileDialogScript::End();
}

BENCHMARK(BM_ReflashFullImagePaced)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
