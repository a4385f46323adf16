// The HEX reader on a full image (0xE000 bytes, 16 a record) against plain
// line reading of the same text: splitting it into a text list, as every text
// file of the program is read. The ratio is printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "firmware/fug_image.h"
#include "firmware/intel_hex.h"
#include "platform/text_list.h"

namespace {

using namespace vantrel;

std::string FullImageText() {
  static const std::string text = [] {
    std::string hex;
    char line[64];
    for (int address = 0; address < kHexAddressLimit; address += 16) {
      unsigned sum = 16 + (address >> 8) + (address & 0xFF);
      int n = std::snprintf(line, sizeof line, ":10%04X00", static_cast<unsigned>(address));
      for (int i = 0; i < 16; ++i) {
        const unsigned byte = (static_cast<unsigned>(address + i) * 2654435761u >> 13) & (i % 2 ? 0x3F : 0xFF);
        sum += byte;
        n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02X", byte);
      }
      std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
      hex += line;
    }
    return hex + ":00000001FF\r\n";
  }();
  return text;
}

void Report(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(FullImageText().size()));
}

void BM_PlainLineReading(benchmark::State& state) {
  const std::string text = FullImageText();
  for (auto _ : state) {
    TextList lines = SplitLines(text);
    benchmark::DoNotOptimize(lines.data());
  }
  Report(state);
}

void BM_HexReader(benchmark::State& state) {
  const std::string text = FullImageText();
  HexWords words;
  for (auto _ : state) {
    if (!doINHX8M(text, words)) state.SkipWithError("the image did not read");
    benchmark::DoNotOptimize(words.data());
  }
  Report(state);
}

// The reader and the cut into blocks, as a re-flash prepares its image.
void BM_HexReaderAndBlocks(benchmark::State& state) {
  const std::string text = FullImageText();
  HexWords words;
  for (auto _ : state) {
    doINHX8M(text, words);
    FugBlocks blocks = FillListTo32(words.size(), words);
    benchmark::DoNotOptimize(blocks.data());
  }
  Report(state);
}

BENCHMARK(BM_PlainLineReading)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HexReader)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HexReaderAndBlocks)->Unit(benchmark::kMicrosecond);

// Prints the reader's time against the baseline's, from the runs' processor
// times (the machine may be busy with other work).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double base = times_["BM_PlainLineReading"];
    if (base <= 0) return;
    std::printf("HEX reader / plain line reading: %.2f (target at most 3)\n", times_["BM_HexReader"] / base);
    std::printf("HEX reader and blocks / plain line reading: %.2f\n", times_["BM_HexReaderAndBlocks"] / base);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
