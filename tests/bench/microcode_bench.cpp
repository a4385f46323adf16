// The microcode's hot paths: building the opcode table from the shipped codes
// file (it runs before every read and listing), and turning one read word into
// its instruction line with its comparison mark.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "../support/fake_log.h"
#include "../support/scripted_messages.h"
#include "../support/temp_folder.h"
#include "microcode/microcode.h"
#include "own_rom_words.h"
#include "platform/number_text.h"
#include "store/binary_list_file.h"

namespace {

using namespace vantrel;

constexpr std::string_view kIdent = "BENCH-67";

// A program folder with the shipped codes file and a comparison file of our
// own words, and the microcode working in it.
struct BenchFolder {
  BenchFolder() {
    std::filesystem::copy_file(VANTREL_CODES_FILE, folder.File("OCM.dat"));
    SaveBinaryFile(folder.File(std::string(kIdent) + ".hfl"), words);
  }
  const TextList words = bench::OwnRomWords(12345);
  fixtures::TempFolder folder;
  fakes::FakeLog log;
  fakes::ScriptedMessages messages;
  Microcode microcode{folder.WithSeparator()};
};

void BM_BuildFileWithShippedCodes(benchmark::State& state) {
  BenchFolder bench;
  Microcode& microcode = bench.microcode;
  for (auto _ : state) {
    Effects out;
    if (microcode.buildFile(out, "67", true, kIdent) != ReadPreparation::kGo) state.SkipWithError("buildFile failed");
    benchmark::DoNotOptimize(microcode.aOpCodes.data());
  }
}
BENCHMARK(BM_BuildFileWithShippedCodes)->Unit(benchmark::kMicrosecond);

void BM_FindCalcCodePerWord(benchmark::State& state) {
  BenchFolder bench;
  Microcode& microcode = bench.microcode;
  Effects out;
  if (microcode.buildFile(out, "67", true, kIdent) != ReadPreparation::kGo) state.SkipWithError("buildFile failed");
  std::vector<std::uint16_t> values;
  for (const std::string& word : bench.words) values.push_back(static_cast<std::uint16_t>(StrToHexDef(word, 0) & 0x3FF));
  for (auto _ : state) {
    microcode.StartRead(0x400, true);
    std::int32_t offset = 0;
    for (const std::uint16_t value : values) benchmark::DoNotOptimize(microcode.FindCalcCode(value, offset++));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
  state.counters["ns_per_word"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(values.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindCalcCodePerWord);

}  // namespace

BENCHMARK_MAIN();
