// Instruction lines of a ROM read: pages in jump targets, conditional jumps,
// IF-goto targets and comparison marks.

#include "microcode_fixture.h"
#include "platform/text.h"

namespace vantrel {
namespace {

using fixtures::CodeRecord;

constexpr std::uint16_t kNop = 0x000;
constexpr std::uint16_t kGoTo3E = 0x0FB;     // go to $3E
constexpr std::uint16_t kJsb3E = 0x0F9;      // jsb $3E
constexpr std::uint16_t kIncrement = 0x3C2;  // can set the carry
constexpr std::uint16_t kTest = 0x2D6;       // if c[m] = 0
constexpr std::uint16_t kCarryGoTo = 0x0FF;  // go to $3F, with carry 1 as an edited codes file may have it
constexpr std::uint16_t kCarryTest = 0x2D2;  // if s 1 = 1, with carry 1 likewise

class FindCalcCodeTest : public fixtures::MicrocodeTest {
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

TEST_F(FindCalcCodeTest, JumpsAndCallsGetThePageOfTheirAddress) {
  StartRead(0x400, false, 0x12);
  EXPECT_EQ(Read({kGoTo3E, kJsb3E, kNop}), (std::vector<std::string>{"go to $043E", "jsb $043E", "nop"}));
  StartRead(0x4F0, false, 0x0F);  // the page changes within the ROM
  EXPECT_EQ(Read({kGoTo3E, kGoTo3E}), (std::vector<std::string>{"go to $043E", "go to $053E"}));
}

TEST_F(FindCalcCodeTest, StartAboveFFFFCountsWithItsLow16Bits) {
  StartRead(0x1F800, true, 0x10);
  EXPECT_EQ(Read({kGoTo3E, kTest, 0x0A5}), (std::vector<std::string>{"go to $F83E", "if c[m] = 0", "  then go to $F8A5"}));
}

TEST_F(FindCalcCodeTest, JumpAfterACarryIsConditionalButNotTwiceInARow) {
  StartRead(0x400);
  EXPECT_EQ(Read({kIncrement, kGoTo3E, kNop, kGoTo3E}),
            (std::vector<std::string>{"a + 1 -> a[p]", "if no carry go to $043E", "nop", "go to $043E"}));
  // A jump that itself sets the carry: the jump after it stays unconditional
  // because the line before already shows one, the third is conditional again.
  EXPECT_EQ(Read({kIncrement, kCarryGoTo, kCarryGoTo, kCarryGoTo}),
            (std::vector<std::string>{"a + 1 -> a[p]", "if no carry go to $043F", "go to $043F", "if no carry go to $043F"}));
  // A jump without carry clears it: the jump after the next is plain.
  EXPECT_EQ(Read({kIncrement, kGoTo3E, kGoTo3E, kGoTo3E}),
            (std::vector<std::string>{"a + 1 -> a[p]", "if no carry go to $043E", "go to $043E", "go to $043E"}));
}

TEST_F(FindCalcCodeTest, TheLinesOfAReadDependOnItsWordsAloneNotOnTheLog) {
  StartRead(0x400);
  log.AppendLine("0400  0FB if no carry go to $043E");
  EXPECT_EQ(Read({kIncrement, kGoTo3E}), (std::vector<std::string>{"a + 1 -> a[p]", "if no carry go to $043E"}));
  // A new read forgets the carry and the conditional jump of the last.
  Read({kIncrement});
  StartRead(0x400);
  EXPECT_EQ(Read({kGoTo3E}), (std::vector<std::string>{"go to $043E"}));
  Read({kIncrement, kGoTo3E});
  StartRead(0x400);
  EXPECT_EQ(Read({kIncrement, kGoTo3E}), (std::vector<std::string>{"a + 1 -> a[p]", "if no carry go to $043E"}));
}

TEST_F(FindCalcCodeTest, WordAfterAnIfIsItsTargetInIfGotoModels) {
  StartRead(0x400, true);
  // The target is not looked up: 0FB would otherwise be a jump.
  EXPECT_EQ(Read({kTest, kGoTo3E, kGoTo3E}),
            (std::vector<std::string>{"if c[m] = 0", "  then go to $04FB", "go to $043E"}));
  // The carry flag passes over the target word unchanged.
  EXPECT_EQ(Read({kCarryTest, 0x3FF, kGoTo3E}),
            (std::vector<std::string>{"if s 1 = 1", "  then go to $07FF", "if no carry go to $043E"}));
}

TEST_F(FindCalcCodeTest, OtherModelsLookUpTheWordAfterAnIf) {
  StartRead(0x400);
  EXPECT_EQ(Read({kTest, kGoTo3E}), (std::vector<std::string>{"if c[m] = 0", "go to $043E"}));
}

TEST_F(FindCalcCodeTest, WordWithoutAnEntryIsNoCodeFoundWithoutComparison) {
  microcode.compList = ReferenceWords({"3C2", "000"});
  StartRead(0);
  EXPECT_EQ(Read({kIncrement, 1024, 0xFFFF}),
            (std::vector<std::string>{"a + 1 -> a[p]                      OK", "No code found                      Fail",
                                      "No code found                      Fail"}));
  microcode.aOpCodes.clear();
  EXPECT_EQ(Read({kNop}), (std::vector<std::string>{"No code found                      Fail"}));
  // The flags stay as they are: the carry still makes the next jump conditional.
  microcode.aOpCodes = BuildOpcodeTable({CodeRecord("0FB", "go to $3E")}, "67");
  EXPECT_EQ(Read({kGoTo3E}), (std::vector<std::string>{"if no carry go to $003E"}));
}

TEST_F(FindCalcCodeTest, MarksStartAtColumn36) {
  StartRead(0x600);  // line 200 (hexadecimal) of the block holds its first word
  TextList reference(0x203, "000");
  reference[0x200] = "0FB";
  reference[0x201] = "0fb";  // lower case never matches
  reference[0x202] = "155";
  microcode.compList = ReferenceWords(reference);
  EXPECT_EQ(Read({kGoTo3E, kGoTo3E, 0x155}),
            (std::vector<std::string>{"go to $063E                        OK",
                                      "go to $063E                        Fail  < 0fb >",
                                      "a long instruction text that needs no paddingOK"}));
}

TEST_F(FindCalcCodeTest, IfGotoTargetIsMarkedLikeAnyWord) {
  StartRead(0, true);
  microcode.compList = ReferenceWords({"2D6", "123"});
  EXPECT_EQ(Read({kTest, 0x124}), (std::vector<std::string>{"if c[m] = 0                        OK",
                                                               "  then go to $0124                 Fail  < 123 >"}));
}

TEST_F(FindCalcCodeTest, NoMarksWithoutReferenceOrBeyondItsEnd) {
  StartRead(0x400);
  EXPECT_EQ(Read({kNop}), (std::vector<std::string>{"nop"}));
  microcode.compList = ReferenceWords({"000", "000"});
  EXPECT_EQ(Read({kNop, kNop}), (std::vector<std::string>{"nop                                OK", "nop"}));
}

}  // namespace
}  // namespace vantrel
