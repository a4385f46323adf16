// Loading and saving a list file of 100,000 lines, beside a baseline that
// moves the same lines through a plain text file: read the bytes and split
// them into lines; join the lines and write them. The difference is what the
// list-file format costs (header, count, XOR).
//
// The baseline writes as durably as SaveBinaryFile does (temporary file,
// fsync, rename, through the same WriteFileAtomically), so the save figures
// compare the format and not the flush to disk, which dominates both.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/text_list.h"
#include "store/binary_list_file.h"
#include "../support/temp_folder.h"

namespace {

using vantrel::TextList;

constexpr int kLines = 100'000;

// Lines of 30 to 40 characters, shaped like the records of the codes file.
TextList SampleLines() {
  TextList lines;
  lines.reserve(kLines);
  std::uint32_t random = 12345;
  for (int i = 0; i < kLines; ++i) {
    random = random * 1664525u + 1013904223u;
    std::string line = std::to_string(i % 1024) + "~" + std::string(12 + random % 11, static_cast<char>('A' + random % 26)) +
                       "~" + std::to_string(random % 2 ? -1 : 0) + "~" + std::to_string(random % 97) + "~";
    line.resize(30 + random % 11, '.');
    lines.push_back(std::move(line));
  }
  return lines;
}

const TextList& Lines() {
  static const TextList lines = SampleLines();
  return lines;
}

const vantrel::fixtures::TempFolder& Folder() {
  static const vantrel::fixtures::TempFolder folder;
  return folder;
}

void SetBytes(benchmark::State& state, const std::string& path) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  if (!error) state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_LoadBinaryFile(benchmark::State& state) {
  const std::string path = Folder().File("load.dat");
  if (!vantrel::SaveBinaryFile(path, Lines())) state.SkipWithError("could not write the list file");
  TextList list;
  for (auto _ : state) {
    if (!vantrel::LoadBinaryFile(path, list)) {
      state.SkipWithError("could not load the list file");
      break;
    }
    benchmark::DoNotOptimize(list.data());
  }
  SetBytes(state, path);
}

// The baseline loader: LoadBinaryFile without the format.
bool LoadPlainFile(const std::string& path, TextList& list) {
  std::string bytes;
  if (!vantrel::ReadWholeFile(path, bytes)) return false;
  vantrel::SetListText(list, bytes);
  return true;
}

void BM_LoadPlainBaseline(benchmark::State& state) {
  const std::string path = Folder().File("load.txt");
  if (!vantrel::WriteFileAtomically(path, vantrel::ListText(Lines()))) state.SkipWithError("could not write");
  TextList list;
  for (auto _ : state) {
    if (!LoadPlainFile(path, list)) {
      state.SkipWithError("could not read");
      break;
    }
    benchmark::DoNotOptimize(list.data());
  }
  SetBytes(state, path);
}

void BM_SaveBinaryFile(benchmark::State& state) {
  const std::string path = Folder().File("save.dat");
  for (auto _ : state) {
    if (!vantrel::SaveBinaryFile(path, Lines())) {
      state.SkipWithError("could not save the list file");
      break;
    }
  }
  SetBytes(state, path);
}

void BM_SavePlainBaseline(benchmark::State& state) {
  const std::string path = Folder().File("save.txt");
  for (auto _ : state) {
    if (!vantrel::WriteFileAtomically(path, vantrel::ListText(Lines()))) {
      state.SkipWithError("could not write");
      break;
    }
  }
  SetBytes(state, path);
}

BENCHMARK(BM_LoadBinaryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlainBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBinaryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlainBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
