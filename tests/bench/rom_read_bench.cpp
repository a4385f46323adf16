// Cost of one received word in a ROM read, through the command cycle's state
// 1105 with the real microcode: the word's instruction line with its OK mark
// against the comparison data, the log line and the word kept for the
// comparison list. The wire delivers a word every 1.04 ms at 19200 baud.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "../support/temp_folder.h"
#include "../unit/board/board_fakes.h"
#include "../unit/board/test_chips.h"
#include "board/microcode_of_read.h"
#include "board/rom_read.h"
#include "platform/number_text.h"
#include "store/binary_list_file.h"

namespace {

using namespace vantrel;

constexpr int kWords = 1024;

void WordsThroughTheReadState(benchmark::State& state) {
  const auto arrival = static_cast<std::size_t>(state.range(0));
  fixtures::TempFolder folder;
  std::filesystem::copy_file(VANTREL_CODES_FILE, folder.File("OCM.dat"));
  std::string stream;
  TextList reference;
  for (int i = 0; i < kWords; ++i) {
    const int word = (i * 389 + 17) % 1024;  // every instruction of the table, in a scrambled order
    reference.push_back(IntToHex(static_cast<std::uint32_t>(word), 3));
    stream.push_back(static_cast<char>(word >> 2));
    stream.push_back(static_cast<char>((word & 3) << 6));
  }
  SaveBinaryFile(folder.File("1820-9999-67.hfl"), reference);

  fakes::FakePort port;
  fakes::FakeLog log{1};  // the last line only: the figures are the core's, not a vector's
  fakes::ScriptedMessages messages;
  fakes::FakeWindow window;
  CommandCycle cycle;
  PortSelection ports(cycle);
  BoardDriver driver(cycle, ports, port, log, messages, window, [](std::function<void()> show) { show(); });
  Microcode microcode(folder.WithSeparator());
  MicrocodeOfRead ofRead(microcode);
  RomRead romRead(cycle, ofRead);
  cycle.AddTransaction(romRead);
  const std::string acknowledgement(1, static_cast<char>(cmdROMrd));

  for (auto _ : state) {
    state.PauseTiming();
    driver.Run([&] {
      return romRead.StartROMread(fakes::ReadChip(0x400, kWords, 0, 0, false, false, "67", "1820-9999-67"),
                                  VoltageCheck{});
    });
    for (int i = 0; i < 5; ++i) driver.Received(acknowledgement);
    state.ResumeTiming();
    for (std::size_t at = 0; at < stream.size(); at += arrival) {
      driver.Received(std::string_view(stream).substr(at, arrival));
    }
    state.PauseTiming();
    driver.Received(std::string(1, static_cast<char>(cmdStop)));
    driver.Tick();  // the answer is judged once the line stays quiet
    driver.Tick();
    if (romRead.Words().size() != kWords || !cycle.IsIdle()) state.SkipWithError("the read did not end");
    state.ResumeTiming();
  }
  // Words per second of processor time; its inverse is the cost of a word.
  state.SetItemsProcessed(state.iterations() * kWords);
}
// Arrivals of one word, of a byte and a half (pairs split), and of 64 words.
BENCHMARK(WordsThroughTheReadState)->Arg(2)->Arg(3)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
