// The commands that work on a finished read, each on a read of 1024 words
// (one ROM block): the checksum (alone and through the bank toggles), Compare
// Reads with comparison data, the three export formats and their import, and
// the log of such a read saved as text.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "readout/finished_read.h"
#include "readout/log_text.h"
#include "readout/read_compare.h"
#include "readout/rom_checksum.h"
#include "readout/word_export.h"
#include "readout/word_import.h"
#include "readout/word_text.h"

namespace {

using vantrel::FinishedRead;

FinishedRead BlockRead() {
  FinishedRead read;
  read.chip.sDisplayName = "1820-2105 33C";
  read.chip.sFileIdent = "1820-2105-33C";
  read.chip.sCalcModel = "33C";
  read.readAt = {2026, 12, 13, 1, 2, 3, 0};
  std::uint32_t seed = 99;
  vantrel::TextList reference;
  for (int i = 0; i < 1024; ++i) {
    seed = seed * 1664525u + 1013904223u;
    read.words.push_back(static_cast<std::uint16_t>(seed >> 22));
    reference.push_back(vantrel::WordText(read.words.back()));
  }
  read.reference = vantrel::ReferenceWords(reference);
  return read;
}

const FinishedRead& Read() {
  static const FinishedRead read = BlockRead();
  return read;
}

void Words(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * 1024); }

void BM_Checksum(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::ChecksumLines(Read()));
  Words(state);
}
BENCHMARK(BM_Checksum);

void BM_CompareReads(benchmark::State& state) {
  FinishedRead previous = Read();
  previous.words[100] ^= 0x41;
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::CompareLines(&previous, Read()));
  Words(state);
}
BENCHMARK(BM_CompareReads);

void BM_CompareIdenticalReads(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::CompareLines(&Read(), Read()));
  Words(state);
}
BENCHMARK(BM_CompareIdenticalReads);

void BM_Export(benchmark::State& state) {
  const auto format = static_cast<vantrel::ExportFormat>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::ExportBytes(Read(), format));
  Words(state);
}
BENCHMARK(BM_Export)
    ->Arg(static_cast<int>(vantrel::ExportFormat::Obj))
    ->Arg(static_cast<int>(vantrel::ExportFormat::Bin))
    ->Arg(static_cast<int>(vantrel::ExportFormat::Hex))
    ->ArgName("obj0_bin1_hex2");

// Both banks of the block, the other bank's words toggling half the time.
void BM_BankSwitchedChecksum(benchmark::State& state) {
  std::vector<std::uint16_t> other = Read().words;
  for (std::size_t i = 0; i < other.size(); i += 2) other[i] = vantrel::kBankToggleWord;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vantrel::BlockChecksum(Read().words, std::span<const std::uint16_t>(other)));
  }
  Words(state);
}
BENCHMARK(BM_BankSwitchedChecksum);

void BM_Import(benchmark::State& state) {
  const std::string bytes = vantrel::ExportBytes(Read(), static_cast<vantrel::ExportFormat>(state.range(0)));
  vantrel::ImportRefusal refusal;
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::ImportWords(bytes, {0, 1024}, refusal));
  Words(state);
}
BENCHMARK(BM_Import)
    ->Arg(static_cast<int>(vantrel::ExportFormat::Obj))
    ->Arg(static_cast<int>(vantrel::ExportFormat::Bin))
    ->Arg(static_cast<int>(vantrel::ExportFormat::Hex))
    ->ArgName("obj0_bin1_hex2");

// The log of one read: the header lines, a line per word, "Success!".
void BM_LogText(benchmark::State& state) {
  vantrel::TextList lines = {"Cmd: Read ROM... >OK", "", "Calculator Model:        = HP-33C",
                             "ROM Read Start Address:  = $00000", ""};
  for (std::size_t i = 0; i < 1024; ++i) {
    lines.push_back(vantrel::AddressText(static_cast<std::int64_t>(i)) + "  " + vantrel::WordText(Read().words[i]) +
                    " load constant 5            OK");
  }
  lines.insert(lines.end(), {"", "Success!", "", ""});
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::LogFileText(lines));
  Words(state);
}
BENCHMARK(BM_LogText);

}  // namespace

BENCHMARK_MAIN();
