// Drives "Read ROM" and "Check RAM" with arbitrary board bytes cut into
// arbitrary arrivals, timer ticks and Stop. It must never crash, a read never
// keeps more words than the chip has, and once idle the panel is usable.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "../unit/board/board_fakes.h"
#include "../unit/board/stand_in_microcode.h"
#include "board/ram_test.h"
#include "board/rom_read.h"
#include "../unit/board/test_chips.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  vantrel::fakes::BoardRig rig;
  rig.messages.AllowEveryBox(true);
  vantrel::fakes::StandInMicrocode microcode;
  if (data[0] & 1) microcode.reference = {"000", "3FF"};
  vantrel::RomRead romRead(rig.cycle, microcode);
  vantrel::RamTest ramTest(rig.cycle);
  rig.cycle.AddTransaction(romRead);
  rig.cycle.AddTransaction(ramTest);
  const int words = data[1] % 40;
  const bool reading = (data[0] & 2) == 0;
  if (reading) {
    rig.Command([&] {
      return romRead.StartROMread(
          vantrel::fakes::ReadChip(0x10400, words, 0x230, 0x8C00, (data[0] & 4) != 0, false, "67", ""),
          vantrel::VoltageCheck{});
    });
  } else {
    rig.Command([&] { return ramTest.WDbuttClick(vantrel::fakes::RamChip(data[1], data[2]), (data[0] & 4) != 0, vantrel::VoltageCheck{}); });
  }

  std::size_t at = 3;
  while (at < size) {
    const std::uint8_t op = data[at++];
    if (op < 0xE0) {  // up to 16 bytes from the board in one arrival
      const std::size_t count = std::min<std::size_t>((op & 0x0F) + 1, size - at);
      rig.Receive(std::string_view(reinterpret_cast<const char*>(data + at), count));
      at += count;
    } else if (op < 0xF8) {
      rig.Ticks(1);
    } else {
      rig.Command([&] { return rig.cycle.stopButtClick(); });
    }
    Check(romRead.Words().size() <= static_cast<std::size_t>(words), "no more words than the chip has");
    if (rig.cycle.IsIdle()) Check(rig.window.panelEnabled, "panel enabled while idle");
  }
  return 0;
}
