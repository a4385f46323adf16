#pragma once
// A small opcode table and a read of its words, one offset after another, as
// the ROM read reads them: for the tests of the instruction lines and their
// verdicts.

#include <cstdint>
#include <string>
#include <vector>

#include "microcode_fixture.h"

namespace vantrel::fixtures {

constexpr std::uint16_t kNop = 0x000;
constexpr std::uint16_t kGoTo3E = 0x0FB;     // go to $3E
constexpr std::uint16_t kJsb3E = 0x0F9;      // jsb $3E
constexpr std::uint16_t kIncrement = 0x3C2;  // can set the carry
constexpr std::uint16_t kTest = 0x2D6;       // if c[m] = 0
constexpr std::uint16_t kCarryGoTo = 0x0FF;  // go to $3F, with carry 1 as an edited codes file may have it
constexpr std::uint16_t kCarryTest = 0x2D2;  // if s 1 = 1, with carry 1 likewise

class FindCalcCodeTest : public MicrocodeTest {
 protected:
  FindCalcCodeTest() {
    microcode.aOpCodes = BuildOpcodeTable({CodeRecord("000", "nop"), CodeRecord("0FB", "go to $3E"),
                                           CodeRecord("0F9", "jsb $3E"), CodeRecord("3C2", "a + 1 -> a[p]", "AM", "1"),
                                           CodeRecord("2D6", "if c[m] = 0"), CodeRecord("0FF", "go to $3F", "AM", "1"),
                                           CodeRecord("2D2", "if s 1 = 1", "AM", "1"),
                                           CodeRecord("155", "a long instruction text that needs no padding")},
                                          "67");
  }

  // Starts a read of a ROM at `start` with its first word at `firstOffset`.
  void StartRead(std::int32_t start, bool ifGotoModel = false, std::int32_t firstOffset = 0) {
    microcode.StartRead(start, ifGotoModel);
    offset = firstOffset;
  }

  // Reads the words as the ROM read does, each at the next offset. Returns
  // the instruction parts.
  std::vector<std::string> Read(std::vector<std::uint16_t> words) {
    std::vector<std::string> texts;
    for (const std::uint16_t word : words) texts.push_back(microcode.FindCalcCode(word, offset++));
    return texts;
  }

  std::int32_t offset = 0;
};

}  // namespace vantrel::fixtures
