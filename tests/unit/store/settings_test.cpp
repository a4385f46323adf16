/*
 * Checks how admin settings map to and from the numbered-item list stored in vnt.dat. Each line is
 * a three-digit item number, as FormatLineItem writes it, followed by a value. BuildAdminList
 * writes items 000 to 006, ExtractFunctionNumber splits the number off a line, and ReadAdminList
 * applies items to an AdminSettings, returning the window geometry only when it applies all four
 * values. SaveAdminFile and LoadAdminFile carry the same list through the scrambled list file in a
 * folder given with its trailing separator.
 */
#include "store/settings.h"

#include <gtest/gtest.h>

#include "../../support/temp_folder.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

using fixtures::TempFolder;

TEST(FormatLineItemTest, PadsToThreeDigits) {
  EXPECT_EQ(FormatLineItem(0), "000");
  EXPECT_EQ(FormatLineItem(6), "006");
  EXPECT_EQ(FormatLineItem(42), "042");
  EXPECT_EQ(FormatLineItem(999), "999");
}

struct ExtractCase {
  std::string line;
  int number;
  std::string rest;
};

class ExtractFunctionNumberTest : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractFunctionNumberTest, TakesTheFirstThreeCharacters) {
  std::string line = GetParam().line;
  // The first three characters are removed whether or not they form a number. "ab0003" gives -1
  // and leaves "003", and " 010" fails on its space and leaves "0".
  EXPECT_EQ(ExtractFunctionNumber(line), GetParam().number);
  EXPECT_EQ(line, GetParam().rest);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractFunctionNumberTest, ::testing::Values(
    ExtractCase{"0003", 0, "3"},
    ExtractCase{"001-1", 1, "-1"},
    ExtractCase{"006", 6, ""},
    ExtractCase{"12", 12, ""},  // shorter than three: the whole line
    ExtractCase{"", -1, ""},
    ExtractCase{"ab0003", -1, "003"},
    ExtractCase{" 010", -1, "0"}));

TEST(BuildAdminListTest, WritesTheSevenItemsInOrder) {
  AdminSettings settings;
  settings.iSerialPort = 3;
  settings.iSelIndex = -1;
  settings.bIgnrMsgs = true;
  settings.geometry = {-8, 20, 600, 800};
  // bIgnrMsgs true is written as -1, and the negative left value -8 is written as it is: no range
  // check applies when writing.
  EXPECT_EQ(BuildAdminList(settings),
            (TextList{"0003", "001-1", "002-1", "003-8", "00420", "005600", "006800"}));
}

// --- reading

// What reading starts from: the program's defaults, with an item selected.
AdminSettings Current() {
  // Port 1 is also what a bad port value ends as, so those cases cannot tell a reset from a kept
  // value. Index 2 makes a kept selection visible.
  AdminSettings settings;
  settings.iSerialPort = 1;
  settings.iSelIndex = 2;
  settings.bIgnrMsgs = false;
  settings.geometry = {100, 100, 500, 700};
  return settings;
}

struct ReadCase {
  std::string_view name;
  TextList lines;
  int port;
  int index;
  bool ignore;
};

class ReadAdminListItemsTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadAdminListItemsTest, AppliesEachItemByItsRule) {
  AdminSettings settings = Current();
  // 5 is the catalogue size, so an index item applies only for 0 to 4.
  ReadAdminList(GetParam().lines, 5, settings);
  EXPECT_EQ(settings.iSerialPort, GetParam().port);
  EXPECT_EQ(settings.iSelIndex, GetParam().index);
  EXPECT_EQ(settings.bIgnrMsgs, GetParam().ignore);
}

// Port 1 to 255 applies, and anything else ends as 1. Index -1 keeps the selection, an index past
// the catalogue is ignored, and a non-number counts as 0. The flag is true for -1, True or TRUE,
// and false otherwise. A later line for the same item wins, so in "LastValidIndexWins" 3 applies,
// 9 is ignored, and 3 stays. Unknown item numbers such as 99 and prefixes that are not digits are
// ignored.
INSTANTIATE_TEST_SUITE_P(Cases, ReadAdminListItemsTest, ::testing::Values(
    ReadCase{"Port", {"0007"}, 7, 2, false},
    ReadCase{"Port255", {"000255"}, 255, 2, false},
    ReadCase{"Port0BecomesOne", {"0000"}, 1, 2, false},
    ReadCase{"Port300BecomesOne", {"000300"}, 1, 2, false},
    ReadCase{"PortNotANumberBecomesOne", {"000COM3"}, 1, 2, false},
    ReadCase{"Index", {"0014"}, 1, 4, false},
    ReadCase{"IndexZero", {"0010"}, 1, 0, false},
    ReadCase{"IndexMinusOneKeepsSelection", {"001-1"}, 1, 2, false},
    ReadCase{"IndexBeyondCatalogueIgnored", {"0015"}, 1, 2, false},
    ReadCase{"IndexNotANumberCountsAsZero", {"001x"}, 1, 0, false},
    ReadCase{"IgnoreMinusOne", {"002-1"}, 1, 2, true},
    ReadCase{"IgnoreWordTrue", {"002True"}, 1, 2, true},
    ReadCase{"IgnoreCapitalTrue", {"002TRUE"}, 1, 2, true},
    ReadCase{"IgnoreOtherWordIsFalse", {"002-1", "002yes"}, 1, 2, false},
    ReadCase{"IgnoreEmptyIsFalse", {"002-1", "002"}, 1, 2, false},
    ReadCase{"LastOccurrenceWins", {"0003", "0009", "002-1", "0020"}, 9, 2, false},
    ReadCase{"LastValidIndexWins", {"0013", "0019"}, 1, 3, false},
    ReadCase{"AnyOrder", {"002-1", "0014", "00011"}, 11, 4, true},
    ReadCase{"UnknownLinesIgnored", {"", "x", "0993", "-013", "0004"}, 4, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadAdminListTest, AnIndexNeedsACatalogue) {
  AdminSettings settings = Current();
  settings.iSelIndex = -1;
  // With a catalogue of 0, even index 0 lies past the end, so the selection stays -1.
  ReadAdminList({"0010"}, 0, settings);
  EXPECT_EQ(settings.iSelIndex, -1);
}

struct GeometryCase {
  std::string_view name;
  TextList lines;
  std::optional<WindowGeometry> applied;
};

class ReadAdminListGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ReadAdminListGeometryTest, AppliesAllFourValuesOrNone) {
  AdminSettings settings = Current();
  const auto applied = ReadAdminList(GetParam().lines, 5, settings);
  EXPECT_EQ(applied, GetParam().applied);
  // When nothing is returned, geometry must still equal Current()'s, so a partial set never leaks
  // into the settings.
  EXPECT_EQ(settings.geometry, applied.value_or(Current().geometry));
}

// Left and top must not be negative, while zeros are accepted. A later negative replaces an
// earlier good value, and a missing or non-numeric item leaves all four unapplied.
INSTANTIATE_TEST_SUITE_P(Cases, ReadAdminListGeometryTest, ::testing::Values(
    GeometryCase{"AllFour", {"00310", "00420", "005300", "006400"}, WindowGeometry{10, 20, 300, 400}},
    GeometryCase{"Zeros", {"0030", "0040", "0050", "0060"}, WindowGeometry{0, 0, 0, 0}},
    GeometryCase{"AnyOrder", {"006400", "00310", "005300", "00420"}, WindowGeometry{10, 20, 300, 400}},
    GeometryCase{"NegativeLeft", {"003-8", "00420", "005300", "006400"}, std::nullopt},
    GeometryCase{"NegativeTop", {"00310", "004-1", "005300", "006400"}, std::nullopt},
    GeometryCase{"OneMissing", {"00310", "00420", "005300"}, std::nullopt},
    GeometryCase{"NotANumber", {"00310", "00420", "005300", "006wide"}, std::nullopt},
    GeometryCase{"LaterNegativeWins", {"00310", "00420", "005300", "006400", "003-1"}, std::nullopt},
    GeometryCase{"OnlyThePort", {"0003"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the file

TEST(AdminFileTest, WhatOneRunSavesTheNextReadsBack) {
  TempFolder folder;
  AdminSettings saved;
  saved.iSerialPort = 12;
  saved.iSelIndex = 3;
  saved.bIgnrMsgs = true;
  saved.geometry = {5, 0, 480, 640};
  // The folder string gets its trailing separator because the file name is appended to it
  // directly.
  ASSERT_TRUE(SaveAdminFile(folder.WithSeparator(), saved));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"vnt.dat"});

  AdminSettings read;
  // A catalogue of 4 lets the saved index 3 apply.
  EXPECT_EQ(LoadAdminFile(folder.WithSeparator(), 4, read), saved.geometry);
  EXPECT_EQ(read.iSerialPort, saved.iSerialPort);
  EXPECT_EQ(read.iSelIndex, saved.iSelIndex);
  EXPECT_EQ(read.bIgnrMsgs, saved.bIgnrMsgs);
  EXPECT_EQ(read.geometry, saved.geometry);
}

TEST(AdminFileTest, AWindowPartlyOffScreenIsNotRestored) {
  TempFolder folder;
  AdminSettings saved;
  saved.iSerialPort = 2;
  saved.geometry = {-20, 10, 480, 640};
  ASSERT_TRUE(SaveAdminFile(folder.WithSeparator(), saved));

  AdminSettings read;
  read.geometry = {1, 2, 3, 4};
  // A left of -20 leaves geometry unapplied and the earlier value untouched, while the port still
  // comes back.
  EXPECT_EQ(LoadAdminFile(folder.WithSeparator(), 4, read), std::nullopt);
  EXPECT_EQ(read.iSerialPort, 2);
  EXPECT_EQ(read.geometry, (WindowGeometry{1, 2, 3, 4}));
}

TEST(AdminFileTest, OnlyThePortItemRestoresThePort) {
  TempFolder folder;
  // A file holding only the port item changes only the port.
  ASSERT_TRUE(SaveBinaryFile(folder.File("vnt.dat"), {"0004"}));
  AdminSettings read = Current();
  EXPECT_EQ(LoadAdminFile(folder.WithSeparator(), 5, read), std::nullopt);
  EXPECT_EQ(read.iSerialPort, 4);
  EXPECT_EQ(read.iSelIndex, Current().iSelIndex);
  EXPECT_EQ(read.bIgnrMsgs, Current().bIgnrMsgs);
  EXPECT_EQ(read.geometry, Current().geometry);
}

TEST(AdminFileTest, AMissingOrDamagedFileChangesNothing) {
  TempFolder folder;
  AdminSettings read = Current();
  read.iSerialPort = 9;
  EXPECT_EQ(LoadAdminFile(folder.WithSeparator(), 5, read), std::nullopt);
  EXPECT_EQ(read.iSerialPort, 9);

  // These 12 bytes keep the header "NeWe\r12\r" and the whole item "0003", but the count names 12
  // body bytes and only 4 follow. The load fails, and even the complete port item is not applied.
  fixtures::WriteBytes(folder.File("vnt.dat"), EncodeBinaryList({"0003", "0014"}).substr(0, 12));
  EXPECT_EQ(LoadAdminFile(folder.WithSeparator(), 5, read), std::nullopt);
  EXPECT_EQ(read.iSerialPort, 9);
  EXPECT_EQ(read.iSelIndex, Current().iSelIndex);
}

TEST(AdminFileTest, AFailedSaveIsReported) {
  TempFolder folder;
  // The "missing" subfolder does not exist, so the save cannot create vnt.dat and returns false.
  EXPECT_FALSE(SaveAdminFile(folder.WithSeparator() + "missing/", AdminSettings{}));
}

}  // namespace
}  // namespace vantrel
