// The known chips: reading the shipped table (once at start-up), and the
// verdict after a read against it, which hashes every block of a public image
// the read covers: a read of one chip (400 words) and of a whole bank of a
// model's addresses (1000 words, the most blocks any read covers).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../support/own_words.h"
#include "catalogue/known_chips.h"
#include "platform/atomic_file.h"
#include "readout/public_image_lines.h"

namespace {

std::string ShippedTable() {
  std::string text;
  if (!vantrel::ReadWholeFile(VANTREL_KNOWN_CHIPS_FILE, text)) std::abort();
  return text;
}

void ReadShippedTable(benchmark::State& state) {
  const std::string text = ShippedTable();
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::ReadKnownChips(text));
}
BENCHMARK(ReadShippedTable);

void VerdictAfterARead(benchmark::State& state) {
  const std::vector<vantrel::KnownChip> rows = vantrel::ReadKnownChips(ShippedTable()).rows;
  vantrel::SelectedChip chip;
  chip.sRomName = "1818-0229";
  chip.sCalcModel = "97";
  const std::vector<std::uint16_t> words = vantrel::OwnWords(97, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(vantrel::PublicImageLines(vantrel::JudgeRead(chip, words, false, {}, rows)));
  }
}
BENCHMARK(VerdictAfterARead)->Arg(0x400)->Arg(0x1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
