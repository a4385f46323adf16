// Start-up of a large catalogue: every definition file of the folder loaded
// and checked, the order file (naming them all, in reverse) applied, and the
// ROM selector filled. Printed for 2,000 and 4,000 definitions, with the
// ratio of the two (twice the definitions should take about twice the time)
// and the time per definition.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include "../support/applied_effects.h"
#include "../support/fake_log.h"
#include "../support/scripted_messages.h"
#include "app/rom_selector_view.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_files.h"
#include "catalogue/definition_line.h"
#include "catalogue/definition_record.h"
#include "catalogue/order_file.h"
#include "store/binary_list_file.h"

using namespace vantrel;

namespace {

using Clock = std::chrono::steady_clock;

// A program folder of `count` definitions of invented chips, spread over the
// models, and an order file naming them all in reverse.
class CatalogueFolder {
 public:
  explicit CatalogueFolder(int count) : path_(QFile::encodeName(dir_.path() + QLatin1Char('/')).toStdString()) {
    TextList order;
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "1LF%d-%04d", i % 7, i);
      const std::string record = std::string(name) + "~" + std::string(ModelOf(i)) + "~" +
                                 std::to_string((i % 8) * 400) + "~400~0~" + (i % 3 ? "0" : "10") +
                                 "~0~0~230~-1~bench~0~0~0~";
      if (!WriteDefinitionFile(path_, DefinitionOfLine(record))) std::abort();
      order.push_back(name);
    }
    std::reverse(order.begin(), order.end());
    if (!SaveBinaryFile(path_ + kOrderFileName, order)) std::abort();
  }
  const std::string& Path() const { return path_; }

 private:
  static std::string_view ModelOf(int i) { return aCalcModels[static_cast<std::size_t>(i) % aCalcModels.size()]; }

  QTemporaryDir dir_;
  std::string path_;
};

std::map<int, double> g_secondsPerStartUp;

void BM_CatalogueStartUp(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  static std::map<int, std::unique_ptr<CatalogueFolder>> folders;
  auto& folder = folders[count];
  if (!folder) folder = std::make_unique<CatalogueFolder>(count);

  QWidget window;
  auto* romCB = new QComboBox(&window);
  std::array<QLabel*, kStatusPanelTexts> panels{};
  for (auto& panel : panels) panel = new QLabel(&window);
  RomSelectorView view(*romCB, panels, [] {});
  fakes::FakeLog log;
  fakes::ScriptedMessages boxes;  // a large catalogue starts without a box

  double total = 0;
  for (auto _ : state) {
    Catalogue catalogue(folder->Path(), view);
    fakes::AppliedEffects effects{log, boxes};
    const auto start = Clock::now();
    catalogue.LoadRomsFile(effects.out);
    catalogue.LoadSortOrderList();
    effects.Apply();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    if (romCB->count() != count) state.SkipWithError("not every definition reached the selector");
  }
  g_secondsPerStartUp[count] = total / static_cast<double>(state.iterations());
  state.counters["us_per_definition"] = g_secondsPerStartUp[count] * 1e6 / count;
}

BENCHMARK(BM_CatalogueStartUp)->Arg(2000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto small = g_secondsPerStartUp.find(2000);
  const auto large = g_secondsPerStartUp.find(4000);
  if (small != g_secondsPerStartUp.end() && large != g_secondsPerStartUp.end()) {
    std::printf("catalogue start-up: 2,000 definitions %.1f ms (%.1f us each), 4,000 definitions %.1f ms (%.1f us each); "
                "4,000 take %.2f times as long as 2,000\n",
                small->second * 1e3, small->second * 1e6 / 2000, large->second * 1e3, large->second * 1e6 / 4000,
                large->second / small->second);
  }
  return 0;
}
