/*
 * Tests the definition record helpers on lists parsed from record lines, which may stop after any
 * field. It covers joining name and model into an id, the table of calculator models, the
 * duplicate-name lookup and the sort by ROM start. Ids turns a list's order into one string of its
 * one-letter ids, so an order can be compared in a single check.
 */
#include "catalogue/definition_record.h"

#include "catalogue/definition_line.h"

#include <gtest/gtest.h>

#include <set>

namespace vantrel {
namespace {

DefinitionList Definitions(std::initializer_list<std::string_view> lines) {
  DefinitionList list;
  for (const std::string_view line : lines) list.push_back(DefinitionOfLine(line));
  return list;
}

std::string Ids(const DefinitionList& list) {
  std::string ids;
  for (const DefinitionRecord& record : list) ids += record.id;
  return ids;
}

TEST(CalcIdModelTest, JoinsRomNameAndModel) {
  const DefinitionRecord record = DefinitionOfLine("1818-0229~67~0~400~0~0~0~0~0~-1~~0~0~0~");
  EXPECT_EQ(CalcIdModel(record, bHyphen), "1818-0229-67");
  EXPECT_EQ(CalcIdModel(record, bSpace), "1818-0229 67");
  EXPECT_EQ(CalcIdModel(DefinitionRecord{}, bHyphen), "-");
}

TEST(CalcModelsTest, ListsTheEighteenModelsOnceInTheirOrder) {
  ASSERT_EQ(aCalcModels.size(), 18u);
  EXPECT_EQ(aCalcModels.front(), "19C");
  EXPECT_EQ(aCalcModels[8], "33C");
  EXPECT_EQ(aCalcModels[13], "67");
  EXPECT_EQ(aCalcModels.back(), "97");
  EXPECT_EQ(std::set<std::string_view>(aCalcModels.begin(), aCalcModels.end()).size(), aCalcModels.size());
  for (std::string_view model : aCalcModels) EXPECT_TRUE(model.size() == 2 || model.size() == 3) << model;
}

// CheckDuplicateID gives the index of the first record with exactly this name, where case and
// length count, skipping the index passed in; with no such record it gives -1. For example,
// skipping 0 finds the second 1818-0229 at index 2.
TEST(CheckDuplicateIDTest, FindsTheFirstOtherRecordWithTheName) {
  const DefinitionList list = Definitions({"1818-0229~67~", "1818-0550~25~", "1818-0229~97~"});
  EXPECT_EQ(CheckDuplicateID(list, "1818-0229", -1), 0);
  EXPECT_EQ(CheckDuplicateID(list, "1818-0229", 0), 2);
  EXPECT_EQ(CheckDuplicateID(list, "1818-0550", 1), -1);
  EXPECT_EQ(CheckDuplicateID(list, "1818-05", -1), -1);
  EXPECT_EQ(CheckDuplicateID(Definitions({"abc~67~"}), "ABC", -1), -1);  // case counts
  EXPECT_EQ(CheckDuplicateID({}, "X", -1), -1);
}

// The sort key is the ROM start read as hexadecimal. B, C, F and G all key to 0 and keep their
// order, so the sort is stable. E's FFFFFFFF reads as -1 and comes first, which gives EBCFGAD.
TEST(SortListValueTest, SortsByRomStartKeepingTheOrderOfEqualKeys) {
  DefinitionList list = Definitions({
      "A~67~800~",
      "B~67~zz~",       // not hexadecimal: key 0
      "C~67~0~",
      "D~67~1FFFF~",
      "E~67~FFFFFFFF~",  // wraps to -1, before 0
      "F~67~00~",
      "G~67~",          // no field 2: key 0
  });
  SortListValue(list);
  EXPECT_EQ(Ids(list), "EBCFGAD");
}

TEST(SortListValueTest, LeavesEmptyAndSingleListsAlone) {
  DefinitionList empty;
  SortListValue(empty);
  EXPECT_TRUE(empty.empty());
  DefinitionList one = Definitions({"X~67~10~"});
  SortListValue(one);
  EXPECT_EQ(one, Definitions({"X~67~10~"}));
}

}  // namespace
}  // namespace vantrel
