#include "catalogue/definition_record.h"

#include <gtest/gtest.h>

#include <set>

namespace vantrel {
namespace {

struct FieldCase {
  std::string_view record;
  int index;
  std::string_view field;
};

class GTWTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(GTWTest, FindsOnlyFieldsThatATildeEnds) {
  EXPECT_EQ(GTW(GetParam().record, GetParam().index), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Cases, GTWTest, ::testing::Values(
    FieldCase{"A~B~C~", 0, "A"},
    FieldCase{"A~B~C~", 2, "C"},
    FieldCase{"A~B~C", 2, ""},  // text after the last "~"
    FieldCase{"A~~C~", 1, ""},
    FieldCase{"A~~C~", 2, "C"},
    FieldCase{"A~B~C~", 3, ""},
    FieldCase{"A~B~C~", -1, ""},
    FieldCase{"~", 0, ""},
    FieldCase{"", 0, ""},
    FieldCase{"no tilde", 0, ""},
    FieldCase{" x ~ y ~", 1, " y "}));

struct HexCase {
  std::string_view text;
  std::int32_t fallback;
  std::int32_t expected;
};

class StrToHexDefTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(StrToHexDefTest, ReadsHexadecimalWithThirtyTwoBitWrapAround) {
  EXPECT_EQ(StrToHexDef(GetParam().text, GetParam().fallback), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StrToHexDefTest, ::testing::Values(
    HexCase{"1ffff", -1, 131071},
    HexCase{"1FFFF", -1, 131071},
    HexCase{"0", -1, 0},
    HexCase{"3FF", -1, 1023},
    HexCase{"000010", -1, 16},
    HexCase{"", 7, 7},
    HexCase{"12G", 7, 7},
    HexCase{"G12", 7, 7},
    HexCase{" 10", -1, -1},
    HexCase{"10 ", -1, -1},
    HexCase{"$10", -1, -1},
    HexCase{"0x10", -1, -1},
    HexCase{"-1", 5, 5},
    HexCase{"7FFFFFFF", -1, 2147483647},
    HexCase{"80000000", 0, -2147483647 - 1},
    HexCase{"FFFFFFFF", 0, -1},
    HexCase{"100000000", -1, 0},           // a ninth digit adds nothing
    HexCase{"123456789", -1, 0x23456789},
    HexCase{"FFFFFFFFFFFFFFFF1", -1, -15}));

TEST(Hex2DecimalTest, ValuesTheFirstCharacterOnly) {
  const std::pair<std::string_view, int> cases[] = {
      {"0", 0}, {"9", 9}, {"A", 10}, {"F", 15}, {"a", 10}, {"f", 15}, {"Fz", 15},
      {"G", -1}, {"g", -1}, {"", -1}, {" ", -1}, {"/", -1}, {":", -1}, {"@", -1}, {"`", -1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(Hex2Decimal(text), value) << '"' << text << '"';
}

TEST(PadStringTest, AppendsBlanksButNeverCuts) {
  EXPECT_EQ(PadString("67", 6), "67    ");
  EXPECT_EQ(PadString("", 2), "  ");
  EXPECT_EQ(PadString("abc", 3), "abc");
  EXPECT_EQ(PadString("1818-02290", 3), "1818-02290");
  EXPECT_EQ(PadString("x", 0), "x");
  EXPECT_EQ(PadString("x", -4), "x");
}

TEST(BoolToYNTest, WritesYOrN) {
  EXPECT_EQ(BoolToYN(true), "Y");
  EXPECT_EQ(BoolToYN(false), "N");
}

TEST(GetFileTextTest, GivesTheBareNameUpToItsFirstDot) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"C:\\x\\AB-CD-67.rdf", "AB-CD-67"},
      {"A.B.rdf", "A"},
      {"/opt/vantrel/1818-0229-67.rdf", "1818-0229-67"},
      {"1818-0229-67.rdf", "1818-0229-67"},
      {"C:name.rdf", "name"},
      {"folder.d/name", "name"},
      {"noextension", "noextension"},
      {".hidden", ""},
      {"", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(GetFileText(path), name) << path;
}

TEST(CalcIdModelTest, JoinsRomNameAndModel) {
  const std::string record = "1818-0229~67~0~400~0~0~0~0~0~-1~~0~0~0~";
  EXPECT_EQ(CalcIdModel(record, bHyphen), "1818-0229-67");
  EXPECT_EQ(CalcIdModel(record, bSpace), "1818-0229 67");
  EXPECT_EQ(CalcIdModel("", bHyphen), "-");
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

TEST(CheckDuplicateIDTest, FindsTheFirstOtherRecordWithTheName) {
  const TextList list{"1818-0229~67~", "1818-0550~25~", "1818-0229~97~"};
  EXPECT_EQ(CheckDuplicateID(list, "1818-0229", -1), 0);
  EXPECT_EQ(CheckDuplicateID(list, "1818-0229", 0), 2);
  EXPECT_EQ(CheckDuplicateID(list, "1818-0550", 1), -1);
  EXPECT_EQ(CheckDuplicateID(list, "1818-05", -1), -1);
  EXPECT_EQ(CheckDuplicateID({"abc~67~"}, "ABC", -1), -1);  // case counts
  EXPECT_EQ(CheckDuplicateID({}, "X", -1), -1);
}

TEST(SortListValueTest, SortsByRomStartKeepingTheOrderOfEqualKeys) {
  TextList list{
      "A~67~800~",
      "B~67~zz~",       // not hexadecimal: key 0
      "C~67~0~",
      "D~67~1FFFF~",
      "E~67~FFFFFFFF~",  // wraps to -1, before 0
      "F~67~00~",
      "G~67~",          // no field 2: key 0
  };
  SortListValue(list);
  EXPECT_EQ(list, (TextList{"E~67~FFFFFFFF~", "B~67~zz~", "C~67~0~", "F~67~00~", "G~67~", "A~67~800~",
                            "D~67~1FFFF~"}));
}

TEST(SortListValueTest, LeavesEmptyAndSingleListsAlone) {
  TextList empty;
  SortListValue(empty);
  EXPECT_TRUE(empty.empty());
  TextList one{"X~67~10~"};
  SortListValue(one);
  EXPECT_EQ(one, TextList{"X~67~10~"});
}

}  // namespace
}  // namespace vantrel
