// The ROM listing of 1024 words into the real log pane, with the shipped
// codes file: from the click to the pane painted. Repainting is suspended
// while the lines go in, so the pane paints once.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <chrono>

#include "microcode/microcode.h"
#include "own_rom_words.h"
#include "platform/qt/qt_log_pane.h"
#include "store/binary_list_file.h"

namespace {

using namespace vantrel;
using Clock = std::chrono::steady_clock;

// Counts paint events on whatever it is installed on, so one round's count shows how often the
// listing was painted.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Passes every event on, so counting never stops a paint.
    return QObject::eventFilter(watched, event);
  }
  int paints = 0;
};

void BM_ListingOf1024WordsIntoTheLogPane(benchmark::State& state) {
  TextList records;
  if (!LoadBinaryFile(VANTREL_CODES_FILE, records)) state.SkipWithError("no codes file");
  DeleteComments(records);
  // The table and reference words are built once, outside the timed loop, so only the listing and
  // its display are measured.
  const OpcodeTable table = BuildOpcodeTable(records, "67");
  const ReferenceWords reference(bench::OwnRomWords(977));

  QPlainTextEdit memo;
  SetUpLogWidget(memo);
  memo.resize(600, 400);
  memo.show();
  QtLogPane log(memo);
  PaintCounter counter;
  // A QPlainTextEdit paints through its viewport, so the filter goes there and not on the widget.
  memo.viewport()->installEventFilter(&counter);
  // Lets the first show and layout paint before timing starts.
  QCoreApplication::processEvents();

  int paints = 0;
  for (auto _ : state) {
    counter.paints = 0;
    const auto start = Clock::now();
    Effects listed;
    AppendRomListing(listed, table, reference, 0x400, "BENCH 67");
    // The effects are applied in their order, so the begin and end update marks bracket the lines
    // just as the listing emitted them.
    for (const Effect& effect : listed) {
      if (effect.kind == Effect::Kind::kLine) log.AppendLine(effect.text);
      if (effect.kind == Effect::Kind::kBeginLogUpdate) log.BeginUpdate();
      if (effect.kind == Effect::Kind::kEndLogUpdate) log.EndUpdate();
    }
    QCoreApplication::processEvents();  // layout and paint, as the program would
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // Only the last round's count reaches the paints counter.
    paints = counter.paints;
    // Clearing the pane between rounds makes each round start empty.
    log.Clear();
    QCoreApplication::processEvents();
  }
  state.counters["paints"] = paints;
}
BENCHMARK(BM_ListingOf1024WordsIntoTheLogPane)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Falls back to the offscreen platform unless one is set, so no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
