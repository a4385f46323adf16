// Identify Chip against a program folder of 2,000 comparison data files of
// 1024 words each (a large collection), every file named by a definition:
// the folder is listed, every file read and compared, the closest named.
// Once with no file matching, once with the last file matching.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>  // mkdtemp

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
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern + "/";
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
  ~Collection() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  std::string folder;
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

}  // namespace

BENCHMARK_MAIN();
