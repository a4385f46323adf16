// The microcode's hot paths: building the opcode table from the shipped codes
// file (it runs before every read and listing), and turning one read word into
// its instruction line with its comparison mark.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "../unit/platform/interface_fakes.h"
#include "../unit/platform/temp_folder.h"
#include "catalogue/definition_record.h"
#include "microcode/microcode.h"
#include "platform/conversions.h"
#include "store/binary_list_file.h"

namespace {

using namespace vantrel;

constexpr std::string_view kIdent = "BENCH-67";

// 1024 words of our own making, spread over every word class.
TextList BenchWords() {
  TextList words;
  std::uint32_t state = 12345;
  for (int i = 0; i < kOpcodeCount; ++i) {
    state = state * 1103515245u + 12345u;
    words.push_back(IntToHex((state >> 16) & 0x3FF, 3));
  }
  return words;
}

struct BenchFolder {
  BenchFolder() {
    std::filesystem::copy_file(VANTREL_CODES_FILE, folder.File("OCM.dat"));
    SaveBinaryFile(folder.File(std::string(kIdent) + ".hfl"), BenchWords());
  }
  fixtures::TempFolder folder;
};

void BM_BuildFileWithShippedCodes(benchmark::State& state) {
  BenchFolder bench;
  fakes::FakeLog log;
  fakes::ScriptedMessages messages;
  Microcode microcode(log, messages);
  microcode.sFilePath = bench.folder.WithSeparator();
  for (auto _ : state) {
    if (!microcode.buildFile("67", true, kIdent)) state.SkipWithError("buildFile failed");
    benchmark::DoNotOptimize(microcode.aOpCodes.data());
  }
}
BENCHMARK(BM_BuildFileWithShippedCodes)->Unit(benchmark::kMicrosecond);

void BM_FindCalcCodePerWord(benchmark::State& state) {
  BenchFolder bench;
  fakes::FakeLog log;
  fakes::ScriptedMessages messages;
  Microcode microcode(log, messages);
  microcode.sFilePath = bench.folder.WithSeparator();
  if (!microcode.buildFile("67", true, kIdent)) state.SkipWithError("buildFile failed");
  microcode.iRomStart = 0x400;
  microcode.bIfGotoModel = true;
  const TextList words = BenchWords();
  std::vector<std::int32_t> values;
  for (const std::string& word : words) values.push_back(StrToHexDef(word, 0));
  log.AppendLine("0400  000 nop");
  for (auto _ : state) {
    microcode.iROMcount = 0;
    for (std::int32_t value : values) {
      benchmark::DoNotOptimize(microcode.FindCalcCode(value));
      ++microcode.iROMcount;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
  state.counters["ns_per_word"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(values.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindCalcCodePerWord);

}  // namespace

BENCHMARK_MAIN();
