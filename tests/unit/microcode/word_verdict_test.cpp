// The verdict on each word of a ROM read: the OK and Fail marks against its
// reference line, and Fail for a word with no code.

#include "find_calc_code_fixture.h"
#include "platform/text_list.h"

namespace vantrel {
namespace {

using namespace fixtures;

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
