// The known chips: reading the shipped table (once at start-up), loading a
// damaged table of 60 MB from its file as the start-up does (its time, and
// the memory the process grows by: the counter peak_growth_MB), and the
// verdict after a read against it, which hashes every block of a public image
// the read covers: a read of one chip (400 words) and of a whole bank of a
// model's addresses (1000 words, the most blocks any read covers).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../support/temp_folder.h"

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

// The process's peak memory so far, in MB.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A table of junk of `megabytes`: short lines, lines of some thousand
// characters and a field of megabytes, written a piece at a time so that the
// benchmark itself stays small.
void WriteDamagedTable(const std::string& path, std::size_t megabytes) {
  std::string piece;
  for (int i = 0; piece.size() < (1u << 20); ++i) {
    piece += i % 97 == 0 ? "25 1818-0154 ROM " + std::string(3000, 'Z') + " 400 - - - - dump\n"
                         : "junk line " + std::to_string(i) + " of a table that is no table\n";
  }
  std::ofstream file(path, std::ios::binary);
  for (std::size_t written = 0; written + 8 < megabytes; ++written) file << piece;
  // One field of 8 MB.
  file << "97 ";
  const std::string field(1u << 20, 'Q');
  for (int i = 0; i < 8; ++i) file << field;
  file << " ROM 400 400 - - - - dump\n";
}

void LoadDamagedTable(benchmark::State& state) {
  vantrel::fixtures::TempFolder folder;
  WriteDamagedTable(folder.File(vantrel::kKnownChipsFile), static_cast<std::size_t>(state.range(0)));
  const double before = PeakMegabytes();
  std::size_t logLines = 0;
  for (auto _ : state) {
    vantrel::KnownChipTable table;
    vantrel::LoadKnownChips(folder.WithSeparator(), table);
    logLines = table.log.size();
    benchmark::DoNotOptimize(table);
  }
  state.counters["peak_growth_MB"] = PeakMegabytes() - before;
  state.counters["log_lines"] = static_cast<double>(logLines);
}
BENCHMARK(LoadDamagedTable)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(3);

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
