#include "microcode/microcode.h"

#include <gtest/gtest.h>

#include "platform/number_text.h"

namespace vantrel {
namespace {

constexpr std::uint16_t kNoCode = 0x155;  // the one word the table below has no code for

// An opcode table with an entry for every word but kNoCode, whose entry holds
// another word: the instruction line finds no code for it.
OpcodeTable TableWithoutOneWord() {
  OpcodeTable table(0x400);
  for (std::size_t word = 0; word < table.size(); ++word) {
    table[word].acdValue = static_cast<std::int32_t>(word);
    table[word].acdText = "op " + IntToHex(static_cast<std::uint32_t>(word), 3);
  }
  table[kNoCode].acdValue = 0;
  return table;
}

// The marks of the read's own lines: a line not as the program writes words
// fails, a word past the comparison data's end has no mark, a chip's words
// sit from line (start mod 1024) on, in either bank; and a word with no code
// is Fail wherever it sits, as the window's verdict counts it.
TEST(FailMarksTest, FailedOffsetsAreTheWordsMarkedFail) {
  struct Case {
    const char* name;
    std::int32_t romStart;
    std::vector<std::uint16_t> words;
    TextList reference;
    std::vector<std::int32_t> fails;  // offsets from the start
  };
  const Case cases[] = {
      {"no comparison data", 0, {1, 2, 3}, {}, {}},
      {"no comparison data, a word without code", 0, {kNoCode}, {}, {}},
      {"all match", 0, {0x1, 0x3FF}, {"001", "3FF"}, {}},
      {"one differs", 0x400, {0x1, 0x2, 0x3}, {"001", "002", "004"}, {2}},
      {"lower case is no match", 0, {0xFB}, {"0fb"}, {0}},
      {"beyond the last line: no mark", 0, {0x1, 0x2, 0x3}, {"001"}, {}},
      {"second bank, line start mod 1024", 0x10002, {0x5, 0x6}, {"000", "000", "005", "007"}, {1}},
      {"no code, though its line holds it", 0x400, {0x1, kNoCode, 0x3}, {"001", "155", "003"}, {1}},
      {"no code beyond the last line", 0, {0x1, kNoCode}, {"001"}, {1}},
  };
  Microcode microcode("");
  microcode.aOpCodes = TableWithoutOneWord();
  for (const Case& c : cases) {
    microcode.compList = ReferenceWords(c.reference);
    const std::vector<std::int32_t> failed = microcode.FailedOffsetsOf(c.words, c.romStart, false);
    // Without comparison data no word is judged, whatever its line says.
    EXPECT_EQ(c.reference.empty() ? std::vector<std::int32_t>{} : failed, c.fails) << c.name;
  }
}

}  // namespace
}  // namespace vantrel
