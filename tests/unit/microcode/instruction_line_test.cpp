// Instruction lines of a ROM read: pages in jump targets, conditional jumps,
// IF-goto targets and comparison marks.

#include "microcode_fixture.h"
#include "platform/text.h"

namespace vantrel {
namespace {

using fixtures::CodeRecord;

constexpr int kNop = 0x000;
constexpr int kGoTo3E = 0x0FB;     // go to $3E
constexpr int kJsb3E = 0x0F9;      // jsb $3E
constexpr int kIncrement = 0x3C2;  // can set the carry
constexpr int kTest = 0x2D6;       // if c[m] = 0
constexpr int kCarryGoTo = 0x0FF;  // go to $3F, with carry 1 as an edited codes file may have it

class FindCalcCodeTest : public fixtures::MicrocodeTest {
 protected:
  FindCalcCodeTest() {
    microcode.aOpCodes = BuildOpcodeTable({CodeRecord("000", "nop"), CodeRecord("0FB", "go to $3E"),
                                           CodeRecord("0F9", "jsb $3E"), CodeRecord("3C2", "a + 1 -> a[p]", "AM", "1"),
                                           CodeRecord("2D6", "if c[m] = 0"), CodeRecord("0FF", "go to $3F", "AM", "1"),
                                           CodeRecord("155", "a long instruction text that needs no padding")},
                                          "67");
  }

  // Reads the words as the ROM read does: one log line per word, the offset
  // advanced after each. Returns the instruction parts.
  std::vector<std::string> Read(std::vector<int> words) {
    std::vector<std::string> texts;
    for (int word : words) {
      texts.push_back(microcode.FindCalcCode(word));
      log.AppendLine(IntToHex(static_cast<std::uint32_t>(microcode.iRomStart + microcode.iROMcount), 4) + "  " +
                     IntToHex(static_cast<std::uint32_t>(word), 3) + " " + texts.back());
      ++microcode.iROMcount;
    }
    return texts;
  }
};

TEST_F(FindCalcCodeTest, JumpsAndCallsGetThePageOfTheirAddress) {
  microcode.iRomStart = 0x400;
  microcode.iROMcount = 0x12;
  EXPECT_EQ(Read({kGoTo3E, kJsb3E, kNop}), (std::vector<std::string>{"go to $043E", "jsb $043E", "nop"}));
  microcode.iRomStart = 0x4F0;  // the page changes within the ROM
  microcode.iROMcount = 0x0F;
  EXPECT_EQ(Read({kGoTo3E, kGoTo3E}), (std::vector<std::string>{"go to $043E", "go to $053E"}));
}

TEST_F(FindCalcCodeTest, StartAboveFFFFCountsWithItsLow16Bits) {
  microcode.iRomStart = 0x1F800;
  microcode.bIfGotoModel = true;
  microcode.iROMcount = 0x10;
  EXPECT_EQ(Read({kGoTo3E, kTest, 0x0A5}), (std::vector<std::string>{"go to $F83E", "if c[m] = 0", "  then go to $F8A5"}));
}

TEST_F(FindCalcCodeTest, JumpAfterACarryIsConditionalButNotTwiceInARow) {
  microcode.iRomStart = 0x400;
  EXPECT_EQ(Read({kIncrement, kGoTo3E, kNop, kGoTo3E}),
            (std::vector<std::string>{"a + 1 -> a[p]", "if no carry go to $043E", "nop", "go to $043E"}));
  // A jump that itself sets the carry: the jump after it stays unconditional
  // because the line before already shows one, the third is conditional again.
  EXPECT_EQ(Read({kIncrement, kCarryGoTo, kCarryGoTo, kCarryGoTo}),
            (std::vector<std::string>{"a + 1 -> a[p]", "if no carry go to $043F", "go to $043F", "if no carry go to $043F"}));
}

TEST_F(FindCalcCodeTest, CarryWithAnEmptyLogGivesTheConditionalForm) {
  microcode.bCarryIns = true;
  EXPECT_EQ(microcode.FindCalcCode(kGoTo3E), "if no carry go to $003E");
  EXPECT_FALSE(microcode.bCarryIns);
}

TEST_F(FindCalcCodeTest, WordAfterAnIfIsItsTargetInIfGotoModels) {
  microcode.iRomStart = 0x400;
  microcode.bIfGotoModel = true;
  // The target is not looked up: 0FB would otherwise be a jump.
  EXPECT_EQ(Read({kTest, kGoTo3E, kGoTo3E}),
            (std::vector<std::string>{"if c[m] = 0", "  then go to $04FB", "go to $043E"}));
  // The carry flag passes over the target word unchanged.
  microcode.bCarryIns = true;
  microcode.bIfGoto = true;
  EXPECT_EQ(microcode.FindCalcCode(0x3FF), "  then go to $07FF");
  EXPECT_TRUE(microcode.bCarryIns);
  EXPECT_FALSE(microcode.bIfGoto);
}

TEST_F(FindCalcCodeTest, OtherModelsLookUpTheWordAfterAnIf) {
  microcode.iRomStart = 0x400;
  EXPECT_EQ(Read({kTest, kGoTo3E}), (std::vector<std::string>{"if c[m] = 0", "go to $043E"}));
  // bIfGoto set before is left alone by a model without IF-goto words.
  microcode.bIfGoto = false;
  microcode.FindCalcCode(kTest);
  EXPECT_FALSE(microcode.bIfGoto);
}

TEST_F(FindCalcCodeTest, WordWithoutAnEntryIsNoCodeFoundWithoutComparison) {
  microcode.compList = {"000", "000"};
  microcode.bCarryIns = true;
  for (int word : {1024, -1}) {
    EXPECT_EQ(microcode.FindCalcCode(word), "No code found                      Fail") << word;
  }
  microcode.aOpCodes.clear();
  EXPECT_EQ(microcode.FindCalcCode(kNop), "No code found                      Fail");
  EXPECT_TRUE(microcode.bCarryIns) << "the flags stay as they are";
  EXPECT_FALSE(microcode.bIfGoto);
}

TEST_F(FindCalcCodeTest, MarksStartAtColumn36) {
  microcode.iRomStart = 0x600;  // line 200 (hexadecimal) of the block holds its first word
  microcode.compList.assign(0x203, "000");
  microcode.compList[0x200] = "0FB";
  microcode.compList[0x201] = "0fb";  // lower case never matches
  microcode.compList[0x202] = "155";
  EXPECT_EQ(Read({kGoTo3E, kGoTo3E, 0x155}),
            (std::vector<std::string>{"go to $063E                        OK",
                                      "go to $063E                        Fail  < 0fb >",
                                      "a long instruction text that needs no paddingOK"}));
}

TEST_F(FindCalcCodeTest, IfGotoTargetIsMarkedLikeAnyWord) {
  microcode.bIfGotoModel = true;
  microcode.compList = {"2D6", "123"};
  EXPECT_EQ(Read({kTest, 0x124}), (std::vector<std::string>{"if c[m] = 0                        OK",
                                                               "  then go to $0124                 Fail  < 123 >"}));
}

TEST_F(FindCalcCodeTest, NoMarksWithoutReferenceOrBeyondItsEnd) {
  microcode.iRomStart = 0x400;
  EXPECT_EQ(Read({kNop}), (std::vector<std::string>{"nop"}));
  microcode.compList = {"000", "000"};
  EXPECT_EQ(Read({kNop, kNop}), (std::vector<std::string>{"nop                                OK", "nop"}));
}

}  // namespace
}  // namespace vantrel
