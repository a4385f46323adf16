// Identify Chip against a program folder of 2,000 comparison data files of
// 1024 words each (a large collection), every file named by a definition:
// the folder is listed, every file read and compared, the closest named.
// Once with no file matching, once with the last file matching.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "catalogue/definition_line.h"
#include "own_rom_words.h"
#include "readout/finished_read.h"
#include "readout/identify_chip.h"
#include "store/binary_list_file.h"

namespace {

constexpr int kFiles = 2000;

std::vector<std::uint16_t> Words(const vantrel::TextList& lines) { return *vantrel::ParseWords(lines); }

struct Collection {
  Collection() {
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = "VT-" + std::to_string(10000 + i);
      catalogue.push_back(vantrel::DefinitionOfLine(name + "~67~0~400~0~0~0~0~230~0~bench~0~0~0~"));
      if (!vantrel::SaveBinaryFile(folder + name + "-67.hfl", vantrel::bench::OwnRomWords(static_cast<std::uint32_t>(i)))) {
        std::abort();
      }
    }
    unknown = Words(vantrel::bench::OwnRomWords(kFiles + 7));
    lastFile = Words(vantrel::bench::OwnRomWords(kFiles - 1));
  }
  vantrel::fixtures::TempFolder temp;
  std::string folder = temp.WithSeparator();
  vantrel::DefinitionList catalogue;
  std::vector<std::uint16_t> unknown;
  std::vector<std::uint16_t> lastFile;
};

const Collection& Files() {
  static const Collection files;
  return files;
}

void BM_IdentifyChip2000Files(benchmark::State& state) {
  const Collection& files = Files();
  const std::vector<std::uint16_t>& read = state.range(0) == 0 ? files.unknown : files.lastFile;
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::IdentifyChip(read, files.folder, files.catalogue));
  state.SetItemsProcessed(state.iterations() * kFiles);  // files compared
}
BENCHMARK(BM_IdentifyChip2000Files)->Arg(0)->Arg(1)->ArgName("matching")->Unit(benchmark::kMillisecond);

// One comparison file of 60 MB: the chip's 1024 words, then lines of junk.
// Identify reads only the lines it compares; the counter gives how far the
// process's peak memory rose while it did (VmHWM, reset before the run).
struct HugeFile {
  HugeFile() {
    std::string body = vantrel::ListText(vantrel::bench::OwnRomWords(3));
    words = Words(vantrel::bench::OwnRomWords(3));
    const std::string junk = std::string(58, 'x') + "\r\n";
    while (body.size() + junk.size() < kBytes) body += junk;
    std::string bytes = "NeWe\r" + std::to_string(body.size()) + "\r" + body;
    for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ vantrel::iDecryptVal);
    std::ofstream(folder + "VT-HUGE-67.hfl", std::ios::binary) << bytes;
  }
  static constexpr std::size_t kBytes = std::size_t{60} << 20;
  vantrel::fixtures::TempFolder temp;
  std::string folder = temp.WithSeparator();
  std::vector<std::uint16_t> words;
};

// The process's peak resident memory in KB (Linux).
long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

void BM_IdentifyChipOneHugeFile(benchmark::State& state) {
  static const HugeFile file;
  const vantrel::DefinitionList none;
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const long before = PeakKb();
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::IdentifyChip(file.words, file.folder, none));
  state.counters["peak_memory_rise_MB"] = static_cast<double>(PeakKb() - before) / 1024.0;
}
BENCHMARK(BM_IdentifyChipOneHugeFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
