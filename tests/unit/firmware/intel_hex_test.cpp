// The HEX reader against small files of the cases that matter.

#include "firmware/intel_hex.h"

#include <gtest/gtest.h>

#include <cctype>

#include "../../support/hex_records.h"
#include "../../support/temp_folder.h"

namespace vantrel {
namespace {

using fixtures::HexRecord;
using fixtures::kEndRecord;
using fixtures::WordRecord;

// B is the word the reader puts in every gap that no record fills, as the expected lists below
// show: a record at word 8 leaves words 0 to 7 as B.
constexpr std::uint16_t B = iBlank16F;

// One file for the parameterised test: name becomes the test's name, text is the whole file, and
// ok is the result doINHX8M must return.
struct HexCase {
  const char* name;
  std::string text;
  bool ok;
  HexWords words;          // when ok
  std::size_t line = 0;    // when refused: the line at fault (0: the whole file)
  const char* reason = "";  // and how the reason begins
};

// Ends every line with CR LF, the last one included, so the file reads like a real one; cases that
// want a lone CR or LF build their text by hand.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string LowerCase(std::string text) {
  // The cast to unsigned char keeps std::tolower defined for characters with the high bit set.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A refused case keeps its words empty, since a refused file has no words to compare.
HexCase Refused(const char* name, std::string text, std::size_t line, const char* reason) {
  return {name, std::move(text), false, {}, line, reason};
}

std::vector<HexCase> Cases() {
  // A correct one-word record of 15 characters, used where a case needs a good line around the
  // faulty one.
  const std::string sound = WordRecord(0, {1});
  // In WrongChecksum the bytes 04 00 00 00 CD AB 34 12 sum to 0x1C2, and 0x100 - 0xC2 gives the
  // expected 3E; in TrailingBlanks, character 16 is the first blank after the 15-character sound
  // record.
  return {
      {"OnlyEndRecord", Lines({kEndRecord}), true, {}},
      {"LowerCaseDigits", Lines({LowerCase(WordRecord(0, {0xABCD, 0x1234})), kEndRecord}), true, {0xABCD, 0x1234}},
      {"RecordAt0x0010FillsEightBlanks", Lines({WordRecord(8, {1, 2, 3, 4}), kEndRecord}), true,
       {B, B, B, B, B, B, B, B, 1, 2, 3, 4}},
      {"RecordsTakeTheirOwnAddressInAnyOrder",
       Lines({WordRecord(4, {40, 41}), WordRecord(0, {10, 11}), WordRecord(2, {20}), kEndRecord}), true,
       {10, 11, 20, B, 40, 41}},
      {"AWordGivenTwiceAlikeIsRead", Lines({WordRecord(0, {1, 2}), WordRecord(1, {2, 3}), kEndRecord}), true,
       {1, 2, 3}},
      {"CountZeroOnlyFills", Lines({HexRecord(0, 0x0008, {}), kEndRecord}), true, {B, B, B, B}},
      {"FullSixteenBitWords", Lines({WordRecord(0, {0xFFFF, 0x8000}), kEndRecord}), true, {0xFFFF, 0x8000}},
      {"StartAddressesAndSegmentZeroCarryNoWords",
       Lines({HexRecord(2, 0, {0, 0}), HexRecord(3, 0, {0x12, 0x34, 0x56, 0x78}), WordRecord(0, {7}),
              HexRecord(5, 0, {0, 0, 0x01, 0x00}), kEndRecord}),
       true, {7}},
      {"Type04UpperZeroIsPassedOver",
       Lines({HexRecord(4, 0, {0x00, 0x00}), WordRecord(0, {7}), kEndRecord}), true, {7}},
      {"Type04UpperOneEndsTheFile",
       Lines({WordRecord(0, {7}), HexRecord(4, 0, {0x00, 0x01}), "garbage", WordRecord(1, {8})}), true, {7}},
      {"RecordAt0xE000EndsTheFile",
       Lines({WordRecord(0, {9}), HexRecord(0, 0xE000, {1, 2}), "garbage", HexRecord(0, 0xE002, {3, 4})}), true, {9}},
      {"DataBelowE000AfterTheEndRecordIsNotRead",
       Lines({HexRecord(0, 0xE000, {1, 2}), kEndRecord, WordRecord(0, {5})}), true, {}},
      {"DataBelowE000AfterANewUpperAddressIsNotRead",
       Lines({HexRecord(0, 0xE000, {1, 2}), HexRecord(4, 0, {0x00, 0x01}), WordRecord(0, {5})}), true, {}},
      {"RecordJustBelow0xE000IsRead", Lines({HexRecord(0, 0xDFFE, {0x22, 0x11}), kEndRecord}), true,
       [] {
         // Byte address 0xDFFE is word 0x6FFF, so 0x6FFF blanks come first; the data bytes 22 11
         // are read low then high, giving 0x1122.
         HexWords words(0x6FFF, B);
         words.push_back(0x1122);
         return words;
       }()},
      {"GarbageAfterEndIsIgnored", Lines({WordRecord(0, {1}), kEndRecord, "", "not hex at all"}), true, {1}},
      {"LoneCrAndLoneLfBreakLines", WordRecord(0, {1}) + "\r" + WordRecord(1, {2}) + "\n" + kEndRecord, true,
       {1, 2}},

      Refused("WrongChecksum", Lines({sound, ":04000000CDAB341200", kEndRecord}), 2, "checksum 00, expected 3E"),
      Refused("WrongChecksumOfTheEndRecord", Lines({sound, ":00000001FE"}), 2, "checksum FE, expected FF"),
      Refused("OddByteAddress", Lines({HexRecord(0, 0x0003, {0x34, 0x12}), kEndRecord}), 1, "odd byte address 0003"),
      Refused("ThreeDataBytes", Lines({HexRecord(0, 0, {1, 2, 3}), kEndRecord}), 1, "odd byte count 03"),
      Refused("AWordGivenTwiceDifferently", Lines({WordRecord(0, {1, 2}), WordRecord(1, {3}), kEndRecord}), 2,
              "byte address 0002 already holds another word"),
      Refused("SegmentNotZero", Lines({HexRecord(2, 0, {0x10, 0x00}), sound, kEndRecord}), 1,
              "segment 1000 is not supported"),
      Refused("UpperAddressNeitherZeroNorTheEnd", Lines({HexRecord(4, 0, {0x00, 0x02}), sound, kEndRecord}), 1,
              "upper address 0002 is not supported"),
      Refused("UnknownType", Lines({sound, HexRecord(6, 0, {1, 0}), kEndRecord}), 2, "record type 06 is unknown"),
      Refused("DataBelowE000AfterTheRecordThatEnds",
              Lines({sound, HexRecord(0, 0xE000, {1, 2}), HexRecord(0, 0xE002, {3, 4}), "", WordRecord(8, {5}),
                     kEndRecord}),
              5, "data at byte address 0010 after line 2 ended the file at E000"),
      Refused("CountDisagreesWithLine", Lines({":0400000001020304", kEndRecord}), 1, "byte count 04 needs 19"),
      Refused("Type04TooShortForItsUpperAddress", Lines({":0200000400", sound, kEndRecord}), 1, "byte count 02"),
      Refused("EmptyLine", Lines({sound, "", kEndRecord}), 2, "too short for a record"),
      Refused("TrailingBlanks", Lines({sound + "  ", kEndRecord}), 1, "character 16 is not a hex digit"),
      Refused("ShortLine", Lines({":00000001F", kEndRecord}), 1, "too short for a record"),
      Refused("NonHexDigitInData", Lines({":02000000G23400", kEndRecord}), 1, "character 10 is not a hex digit"),
      Refused("NonHexDigitInAddress", Lines({":0200X00012340000", kEndRecord}), 1, "character 6 is not a hex digit"),
      Refused("NonHexDigitInType", Lines({":000000Z1FF", kEndRecord}), 1, "character 8 is not a hex digit"),
      Refused("NoEndRecord", Lines({WordRecord(0, {1, 2})}), 0, "no end record"),
      Refused("EmptyFile", "", 0, "no end record"),
  };
}

class HexReaderTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexReaderTest, ReadsOrRefusesTheFile) {
  const HexCase& c = GetParam();
  HexWords words = {0x1111};  // the reader clears what was there
  HexRefusal refusal;
  // ASSERT stops the test when the result is wrong, so the words or the refusal are only checked
  // against the outcome that was expected; the reason is printed to show why a file was refused.
  ASSERT_EQ(doINHX8M(c.text, words, &refusal), c.ok) << refusal.reason;
  if (c.ok) {
    EXPECT_EQ(words, c.words);
  } else {
    EXPECT_EQ(refusal.line, c.line);
    // Only the start of the reason is fixed, so a case can leave out the detail that follows, as
    // Type04TooShortForItsUpperAddress does.
    EXPECT_TRUE(refusal.reason.starts_with(c.reason)) << refusal.reason;
  }
}

// The lambda names each instance after its case, so every case name must stay a valid test name.
INSTANTIATE_TEST_SUITE_P(Files, HexReaderTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HexRefusalLine, NamesTheFileAndTheLine) {
  EXPECT_EQ(DescribeHexRefusal("firmware.hex", {18, "checksum 3C, expected 3D"}),
            "firmware.hex line 18: checksum 3C, expected 3D");
  EXPECT_EQ(DescribeHexRefusal("fug.dat", {0, "no end record"}), "fug.dat: no end record");
}

TEST(HexFieldReaders, GiveMinusOneForMissingOrNonHexCharacters) {
  // The string ends inside the type field, so the type reads as -1.
  EXPECT_EQ(getLineType(":0000000"), -1);
  EXPECT_EQ(getLineType(":00000001FF"), 1);
  EXPECT_EQ(getDataAddress(":00ABCD00"), 0xABCD);
  EXPECT_EQ(getDataAddress(":00AB D00"), -1);
  // The count comes back in hex digits, twice the byte count: 0x1F bytes need 0x3E characters.
  EXPECT_EQ(getDataCount(":1F"), 0x3E);
  EXPECT_EQ(getDataCount(":G0"), -1);
  // Data words are read low byte first, so 34 12 gives 0x1234; fewer than four digits give -1.
  EXPECT_EQ(getROMdata("3412"), 0x1234);
  EXPECT_EQ(getROMdata("341"), -1);
}

TEST(LoadHexFile, ReadsAFileAndRefusesAMissingOne) {
  fixtures::TempFolder folder;
  fixtures::WriteBytes(folder.File("a.hex"), fixtures::HexFileOf({1, 2, 3}));
  HexWords words;
  // The refusal argument can be left out, as in this call and the last one.
  EXPECT_TRUE(LoadHexFile(folder.File("a.hex"), words));
  EXPECT_EQ(words, (HexWords{1, 2, 3}));
  HexRefusal refusal;
  EXPECT_FALSE(LoadHexFile(folder.File("missing.hex"), words, &refusal));
  EXPECT_EQ(refusal.reason, kHexFileUnreadable);
  EXPECT_FALSE(LoadHexFile(folder.WithSeparator(), words));  // a folder
}

}  // namespace
}  // namespace vantrel
