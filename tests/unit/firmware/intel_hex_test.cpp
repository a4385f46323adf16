// The HEX reader against small files of the cases that matter.

#include "firmware/intel_hex.h"

#include <gtest/gtest.h>

#include "firmware/hex_records.h"
#include "platform/temp_folder.h"

namespace vantrel {
namespace {

using fixtures::HexRecord;
using fixtures::kEndRecord;
using fixtures::WordRecord;

constexpr std::uint16_t B = iBlank16F;

struct HexCase {
  const char* name;
  std::string text;
  bool ok;
  HexWords words;  // only compared when ok
};

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<HexCase> Cases() {
  return {
      {"OnlyEndRecord", Lines({kEndRecord}), true, {}},
      {"WrongChecksumAndLowerCase", Lines({":04000000cdab341200", kEndRecord}), true, {0xABCD, 0x1234}},
      {"RecordAt0x0010FillsEightBlanks", Lines({WordRecord(8, {1, 2, 3, 4}), kEndRecord}), true,
       {B, B, B, B, B, B, B, B, 1, 2, 3, 4}},
      {"RecordBelowWordsReadFollowsThem",
       Lines({WordRecord(0, {10, 11, 12}), WordRecord(1, {20}), kEndRecord}), true, {10, 11, 12, 20}},
      {"CountZeroOnlyFills", Lines({HexRecord(0, 0x0008, {}), kEndRecord}), true, {B, B, B, B}},
      {"OddAddressLosesItsLowBit", Lines({HexRecord(0, 0x0003, {0x34, 0x12}), kEndRecord}), true, {B, 0x1234}},
      {"FullSixteenBitWords", Lines({WordRecord(0, {0xFFFF, 0x8000}), kEndRecord}), true, {0xFFFF, 0x8000}},
      {"ThreeDataBytesFail", Lines({HexRecord(0, 0, {1, 2, 3}), kEndRecord}), false, {}},
      {"CountDisagreesWithLine", Lines({":0400000001020304", kEndRecord}), false, {}},
      {"EmptyLineFails", Lines({WordRecord(0, {1}), "", kEndRecord}), false, {}},
      {"TrailingBlanksFail", Lines({WordRecord(0, {1}) + "  ", kEndRecord}), false, {}},
      {"ShortLineFails", Lines({":00000001F", kEndRecord}), false, {}},
      {"NonHexDigitInDataFails", Lines({":02000000G23400", kEndRecord}), false, {}},
      {"NonHexDigitInAddressFails", Lines({":0200X00012340000", kEndRecord}), false, {}},
      {"NonHexDigitInTypeFails", Lines({":000000Z1FF", kEndRecord}), false, {}},
      {"Types02_03_05AreData",
       Lines({HexRecord(2, 0, {1, 0}), HexRecord(3, 2, {2, 0}), HexRecord(5, 4, {3, 0}), kEndRecord}), true,
       {1, 2, 3}},
      {"Type04UpperZeroIsPassedOver",
       Lines({HexRecord(4, 0, {0x00, 0x00}), WordRecord(0, {7}), kEndRecord}), true, {7}},
      {"Type04UpperOneEndsTheFile",
       Lines({WordRecord(0, {7}), HexRecord(4, 0, {0x00, 0x01}), "garbage", WordRecord(1, {8})}), true, {7}},
      {"Type04TooShortForItsDigitIsPassedOver", Lines({":0200000400", WordRecord(0, {5}), kEndRecord}), true, {5}},
      {"RecordAt0xE000EndsTheFile",
       Lines({WordRecord(0, {9}), HexRecord(0, 0xE000, {1, 2}), "garbage"}), true, {9}},
      {"RecordJustBelow0xE000IsRead", Lines({HexRecord(0, 0xDFFE, {0x22, 0x11}), kEndRecord}), true,
       [] {
         HexWords words(0x6FFF, B);
         words.push_back(0x1122);
         return words;
       }()},
      {"NoEndRecordFails", Lines({WordRecord(0, {1, 2})}), false, {}},
      {"EmptyFileFails", "", false, {}},
      {"GarbageAfterEndIsIgnored", Lines({WordRecord(0, {1}), kEndRecord, "", "not hex at all"}), true, {1}},
      {"LoneCrAndLoneLfBreakLines", WordRecord(0, {1}) + "\r" + WordRecord(1, {2}) + "\n" + kEndRecord, true,
       {1, 2}},
  };
}

class HexReaderTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexReaderTest, ReadsOrRefusesTheFile) {
  const HexCase& c = GetParam();
  HexWords words = {0x1111};  // the reader clears what was there
  ASSERT_EQ(doINHX8M(c.text, words), c.ok);
  if (c.ok) {
    EXPECT_EQ(words, c.words);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HexReaderTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HexFieldReaders, GiveMinusOneForMissingOrNonHexCharacters) {
  EXPECT_EQ(getLineType(":0000000"), -1);
  EXPECT_EQ(getLineType(":00000001FF"), 1);
  EXPECT_EQ(getDataAddress(":00ABCD00"), 0xABCD);
  EXPECT_EQ(getDataAddress(":00AB D00"), -1);
  EXPECT_EQ(getDataCount(":1F"), 0x3E);
  EXPECT_EQ(getDataCount(":G0"), -1);
  EXPECT_EQ(getROMdata("3412"), 0x1234);
  EXPECT_EQ(getROMdata("341"), -1);
}

TEST(LoadHexFile, ReadsAFileAndRefusesAMissingOne) {
  fixtures::TempFolder folder;
  fixtures::WriteBytes(folder.File("a.hex"), fixtures::HexFileOf({1, 2, 3}));
  HexWords words;
  EXPECT_TRUE(LoadHexFile(folder.File("a.hex"), words));
  EXPECT_EQ(words, (HexWords{1, 2, 3}));
  EXPECT_FALSE(LoadHexFile(folder.File("missing.hex"), words));
  EXPECT_FALSE(LoadHexFile(folder.WithSeparator(), words));  // a folder
}

}  // namespace
}  // namespace vantrel
