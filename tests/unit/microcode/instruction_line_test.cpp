// Instruction lines of a ROM read: pages in jump targets, conditional jumps
// and IF-goto targets.

#include "find_calc_code_fixture.h"

namespace vantrel {
namespace {

using namespace fixtures;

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

TEST_F(FindCalcCodeTest, AnIfTargetLiesInTheBlockOfItsOwnWord) {
  // A definition of three blocks from 0000: each target stays in its block.
  const struct {
    std::int32_t offset;  // of the IF word
    const char* target;
  } cases[] = {{0x014, "  then go to $0019"}, {0x614, "  then go to $0419"}, {0xA14, "  then go to $0819"},
               {0x3FE, "  then go to $0019"}, {0x3FF, "  then go to $0419"}};
  for (const auto& c : cases) {
    StartRead(0x0, true, c.offset);
    EXPECT_EQ(Read({kTest, 0x019}), (std::vector<std::string>{"if c[m] = 0", c.target})) << c.offset;
  }
  // A start off a block boundary: the target word's own address counts.
  StartRead(0x200, true, 0x1FE);
  EXPECT_EQ(Read({kTest, 0x019}), (std::vector<std::string>{"if c[m] = 0", "  then go to $0019"}));
  StartRead(0x10A00, true, 0x0);
  EXPECT_EQ(Read({kTest, 0x019}), (std::vector<std::string>{"if c[m] = 0", "  then go to $0819"}));
}

TEST_F(FindCalcCodeTest, OtherModelsLookUpTheWordAfterAnIf) {
  StartRead(0x400);
  EXPECT_EQ(Read({kTest, kGoTo3E}), (std::vector<std::string>{"if c[m] = 0", "go to $043E"}));
}

}  // namespace
}  // namespace vantrel
