/*
 * Tests how records of the codes file become the 1024-entry opcode table for one model.
 * AppliesToModel decides whether a record's model field covers a model, and BuildOpcodeTable
 * keeps, for each code, the first record that covers the model, leaving "No Instruction" without
 * carry everywhere else. The parameterised suites name their cases; the plain tests cover a carry
 * field that cannot be converted, which throws CodesFileError only when its record gives the
 * entry, and how that error shows the code, the field, the file name and an overlong record.
 */
#include "microcode/opcode_table.h"

#include <gtest/gtest.h>

#include "microcode_fixture.h"

namespace vantrel {
namespace {

using fixtures::CodeRecord;

// One model field of a record, one model, and whether the field covers that model.
struct ModelCase {
  std::string_view models;
  std::string_view model;
  bool applies;
};

class AppliesToModelTest : public ::testing::TestWithParam<ModelCase> {};

// Only a field that is exactly "AM" covers every model, three-character models included; any other
// field is cut into two-character pieces from even positions, so "5676" holds 56 and 76 and misses
// 67.
TEST_P(AppliesToModelTest, ReadsTwoCharacterPieces) {
  EXPECT_EQ(AppliesToModel(GetParam().models, GetParam().model), GetParam().applies);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppliesToModelTest, ::testing::Values(
    ModelCase{"AM", "19C", true},
    ModelCase{"AM", "67", true},
    ModelCase{"am", "67", false},       // only "AM" itself means every model
    ModelCase{"AM25", "25", true},      // not "AM": read as the pieces AM and 25
    ModelCase{"AM25", "34C", false},
    ModelCase{"2567", "67", true},
    ModelCase{"2567", "25", true},
    ModelCase{"2597", "67", false},
    ModelCase{"2567", "19C", false},    // three-character models take only AM records
    ModelCase{"19C", "19C", false},
    ModelCase{"256", "25", true},       // odd length: the single 6 is never compared
    ModelCase{"256", "6", false},
    ModelCase{"5676", "67", false},     // pieces start at even positions only
    ModelCase{"", "67", false},
    ModelCase{"6797", "97", true}));

// With one record given, every other entry keeps its own index as its value, the text "No
// Instruction" and no carry.
TEST(BuildOpcodeTable, CoversEveryWordWithNoInstructionAsTheDefault) {
  const OpcodeTable table = BuildOpcodeTable({CodeRecord("0A3", "go to $28", "AM", "1")}, "25");
  ASSERT_EQ(table.size(), 1024u);
  for (int value = 0; value < 1024; ++value) {
    EXPECT_EQ(table[value].acdValue, value);
    if (value == 0xA3) continue;
    EXPECT_EQ(table[value].acdText, "No Instruction");
    EXPECT_FALSE(table[value].acdCarry);
  }
  EXPECT_EQ(table[0xA3].acdText, "go to $28");
  EXPECT_TRUE(table[0xA3].acdCarry);
}

struct TableCase {
  const char* name;
  TextList records;
  std::string_view model;
  int value;
  std::string_view text;
  bool carry;
};

// Each case checks a single entry; the size is asserted first so its index is inside the table.
class BuildOpcodeTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(BuildOpcodeTableTest, GivesTheEntry) {
  const OpcodeTable table = BuildOpcodeTable(GetParam().records, GetParam().model);
  ASSERT_EQ(table.size(), 1024u);
  EXPECT_EQ(table[GetParam().value].acdText, GetParam().text);
  EXPECT_EQ(table[GetParam().value].acdCarry, GetParam().carry);
}

// The first covering record wins whether it is AM or model-specific; codes are hexadecimal in
// either case and may have leading zeros; codes of 400 or above, invalid or negative ones are
// skipped; the carry is set only when its field reads as the integer 1, so "01" counts; a field
// ends at a tilde.
INSTANTIATE_TEST_SUITE_P(Cases, BuildOpcodeTableTest, ::testing::Values(
    TableCase{"FirstAllModelsRecordWins", {CodeRecord("10", "first"), CodeRecord("10", "second", "67")}, "67", 0x10, "first", false},
    TableCase{"FirstModelRecordWins", {CodeRecord("10", "first", "67", "1"), CodeRecord("10", "second")}, "67", 0x10, "first", true},
    TableCase{"RecordOfAnotherModelIsPassedOver", {CodeRecord("10", "67 only", "6797"), CodeRecord("10", "all")}, "25", 0x10, "all", false},
    TableCase{"LowerCaseCode", {CodeRecord("3ff", "last")}, "21", 0x3FF, "last", false},
    TableCase{"CodeWithLeadingZeros", {CodeRecord("0003", "three")}, "21", 3, "three", false},
    TableCase{"Code400IsNeverUsed", {CodeRecord("400", "too big"), CodeRecord("1400", "too big")}, "21", 0, "No Instruction", false},
    TableCase{"InvalidCodeIsSkipped", {CodeRecord("1G", "bad"), CodeRecord(" 1", "blank"), CodeRecord("", "empty"), CodeRecord("1", "one")}, "21", 1, "one", false},
    TableCase{"NegativeCodeIsSkipped", {CodeRecord("FFFFFFFF", "wraps"), CodeRecord("3FF", "ok")}, "21", 0x3FF, "ok", false},
    TableCase{"CarryOnlyWhenExactlyOne", {CodeRecord("5", "two", "AM", "2"), CodeRecord("6", "minus", "AM", "-1"), CodeRecord("7", "one", "AM", "01")}, "21", 7, "one", true},
    TableCase{"CarryOtherIntegerIsNoCarry", {CodeRecord("5", "two", "AM", "2")}, "21", 5, "two", false},
    TableCase{"TextAfterTheLastTildeIsNoField", {"~~12~~~text~~AM~0~trailing"}, "21", 0x12, "text", false},
    TableCase{"RecordWithoutModelsApplyingNowhere", {"~~12~~~text~~"}, "21", 0x12, "No Instruction", false}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

TEST(BuildOpcodeTable, RecordWithoutEndedCarryFieldStopsTheBuild) {
  // "~~12~~~text~~AM~1" above has a carry field that no "~" ends: GTW finds it
  // empty, which is no decimal integer.
  EXPECT_THROW(BuildOpcodeTable({"~~12~~~text~~AM~1"}, "21"), CodesFileError);
}

// An empty, non-numeric, fractional, space-led or unconvertibly large carry each throws when its
// record would give the entry.
TEST(BuildOpcodeTable, BadCarryStopsTheBuildOnlyWhenTheRecordGivesTheEntry) {
  for (std::string_view carry : {"", "x", "1.0", " 1", "99999999999"}) {
    EXPECT_THROW(BuildOpcodeTable({CodeRecord("20", "bad", "AM", carry)}, "21"), CodesFileError) << carry;
  }
  // Records that give no entry are never converted: a later duplicate, a
  // record of another model, a code out of range.
  EXPECT_NO_THROW(BuildOpcodeTable({CodeRecord("20", "good"), CodeRecord("20", "dup", "AM", "x"),
                                    CodeRecord("21", "other", "67", "x"), CodeRecord("400", "big", "AM", "x")},
                                   "21"));
}

// The code is shown as three upper-case hexadecimal digits, "2a" becoming 02A, next to the quoted
// field and the codes file's name.
TEST(BuildOpcodeTable, TheErrorNamesTheCodeAndTheField) {
  try {
    BuildOpcodeTable({CodeRecord("2a", "bad", "AM", "yes")}, "21");
    FAIL() << "no error";
  } catch (const CodesFileError& error) {
    const std::string what = error.what();
    EXPECT_NE(what.find("02A"), std::string::npos) << what;
    EXPECT_NE(what.find("\"yes\""), std::string::npos) << what;
    EXPECT_NE(what.find("OCM.dat"), std::string::npos) << what;
  }
}

TEST(BuildOpcodeTable, AHugeRecordIsShownByItsStartAndLength) {
  // A megabyte of text in a record would make an error box no screen can show.
  const std::string text(1 << 20, 'x');
  // A field or record that is too long is shown by its first 80 characters and its length, keeping
  // the message under 400 characters; a short carry field stays whole even inside a huge record.
  const struct {
    std::string record;
    std::string shown;
  } cases[] = {
      {CodeRecord("2a", text, "AM", "yes"), "carry field \"yes\""},
      {CodeRecord("2a", "bad", "AM", text), "carry field \"" + std::string(80, 'x') + "... (1048576 characters)\""},
  };
  for (const auto& c : cases) {
    try {
      BuildOpcodeTable({c.record}, "21");
      ADD_FAILURE() << "no error";
    } catch (const CodesFileError& error) {
      const std::string what = error.what();
      EXPECT_LT(what.size(), 400u);
      EXPECT_NE(what.find(c.shown), std::string::npos) << what;
      EXPECT_NE(what.find("Record: " + c.record.substr(0, 80) + "... (" + std::to_string(c.record.size()) +
                          " characters)"),
                std::string::npos)
          << what;
    }
  }
  // A record of ordinary length is shown whole.
  try {
    // A record of ordinary length appears after "Record: " exactly as stored, its lower-case code
    // included.
    BuildOpcodeTable({CodeRecord("2a", "bad", "AM", "yes")}, "21");
  } catch (const CodesFileError& error) {
    EXPECT_NE(std::string(error.what()).find("Record: ~~2a~~~bad~~AM~yes~"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace vantrel
