/*
 * Checks the export formats, each chosen by the file's extension. The object text is a header
 * line, then one octal address:word line per word. The binary holds each word as a little-endian
 * byte pair. The Intel HEX places each word's bytes at twice its offset from 0. ReadIntelHex
 * parses the HEX output strictly, so the round trip checks the records and not only their text.
 */
#include "readout/word_export.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/text_list.h"
#include "readout/read_compare.h"
#include "readout_fixtures.h"

namespace vantrel {
namespace {

using fixtures::MadeUpRead;
using fixtures::MadeUpWords;

// std::stoi throws on text with no hex digits, which stops the test there.
int HexValue(std::string_view text) { return std::stoi(std::string(text), nullptr, 16); }

// Reads an Intel HEX text strictly: every checksum, every record's length,
// extended linear addresses, one end record at the end. Gives the bytes by address.
std::map<std::uint32_t, std::uint8_t> ReadIntelHex(const std::string& text) {
  std::map<std::uint32_t, std::uint8_t> bytes;
  // Holds the extended linear address from a type 4 record, shifted up 16 bits; each later data
  // address adds it.
  std::uint32_t upper = 0;
  bool ended = false;
  for (const std::string& line : SplitLines(text)) {
    EXPECT_FALSE(ended) << "a record after the end record";
    EXPECT_EQ(line[0], ':');
    const int count = HexValue(line.substr(1, 2));
    // A record is the colon, 10 fixed digits (count, address, type, checksum) and 2 per data byte:
    // 4 bytes give 19 characters.
    EXPECT_EQ(line.size(), 11u + 2u * static_cast<unsigned>(count)) << line;
    int sum = 0;
    // Sums every byte pair after the colon, the checksum included; a valid record sums to 0 modulo
    // 256.
    for (std::size_t at = 1; at + 1 < line.size(); at += 2) sum += HexValue(line.substr(at, 2));
    EXPECT_EQ(sum & 0xFF, 0) << "checksum of " << line;
    const std::uint32_t address = static_cast<std::uint32_t>(HexValue(line.substr(3, 4)));
    const int type = HexValue(line.substr(7, 2));
    if (type == 1) ended = true;
    if (type == 4) upper = static_cast<std::uint32_t>(HexValue(line.substr(9, 4))) << 16;
    if (type == 0) {
      // Each data record must hold 16 bytes or fewer.
      EXPECT_LE(count, 16);
      for (int i = 0; i < count; ++i) {
        bytes[upper + address + static_cast<std::uint32_t>(i)] =
            static_cast<std::uint8_t>(HexValue(line.substr(9 + 2 * static_cast<std::size_t>(i), 2)));
      }
    }
  }
  EXPECT_TRUE(ended);
  return bytes;
}

TEST(ExportFormatTest, ChosenByTheFileType) {
  EXPECT_EQ(ExportFormatOf("/tmp/x/1818-0229-67.obj"), ExportFormat::Obj);
  EXPECT_EQ(ExportFormatOf("a.BIN"), ExportFormat::Bin);
  EXPECT_EQ(ExportFormatOf("a.Hex"), ExportFormat::Hex);
  // Only the last extension counts, matched whole and in any case: "a.obj.txt", ".ob" and a bare
  // "obj" are refused.
  for (const char* name : {"a.txt", "a", "obj", "a.obj.txt", ".ob", ""}) EXPECT_FALSE(ExportFormatOf(name)) << name;
}

TEST(ExportTest, ObjHasItsHeaderThenOneOctalLinePerWordInAddressOrder) {
  const FinishedRead read = MadeUpRead(MadeUpWords(1024, 4), "33C", 0x1C00);
  const TextList lines = SplitLines(ObjText(read));
  ASSERT_EQ(lines.size(), 1025u);
  EXPECT_EQ(lines[0], "# 1820-2105 33C, model 33C, read 2026-12-13T01:02:03+01:00, 1024 words, SHA-256 " +
                          WordsSha256(read.words));
  const std::regex shape("^[0-7]{4,}:[0-7]{4}$");
  long previous = -1;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    ASSERT_TRUE(std::regex_match(lines[i], shape)) << lines[i];
    const long address = std::stol(lines[i].substr(0, lines[i].find(':')), nullptr, 8);
    // Addresses run from the ROM start without gaps: 0x1C00 is octal 16000, then 16001, and so on.
    EXPECT_EQ(address, 0x1C00 + static_cast<long>(i) - 1);
    EXPECT_GT(address, previous);
    previous = address;
    EXPECT_EQ(std::stoi(lines[i].substr(lines[i].find(':') + 1), nullptr, 8), read.words[i - 1]);
  }
  // Start 7 prints as 0007, and 0x3FF prints in octal as 1777.
  EXPECT_EQ(SplitLines(ObjText(MadeUpRead({0x3FF, 1}, "67", 7)))[1], "0007:1777");
  // Start 0x10000 puts the second word in bank 1 at address 0001, with the "[1]" prefix.
  EXPECT_EQ(SplitLines(ObjText(MadeUpRead({0x3FF, 1}, "67", 0x10000)))[2], "[1]0001:0001");
  // A chip of the first bank of a model with two banks names its bank: a
  // simulator would load lines without it into both.
  EXPECT_EQ(SplitLines(ObjText(MadeUpRead({0x3FF, 1}, "97", 0x400), true))[1], "[0]2000:1777");
  // 0x10400 is bank 1 at offset 0x400, which is octal 2000.
  EXPECT_EQ(SplitLines(ObjText(MadeUpRead({0x3FF, 1}, "97", 0x10400), true))[1], "[1]2000:1777");
}

TEST(ExportTest, WordsSha256IsTakenOverLittleEndianWords) {
  std::vector<std::uint16_t> words(1024);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint16_t>(i);
  // The expected digest is pinned for the words 0 to 1023 taken as little-endian byte pairs.
  EXPECT_EQ(WordsSha256(words), "c4f0b81e5da6fe4c38bb5326ac7a8bf591c8a4fba28044d3e05d7aeab6b8e33c");
}

TEST(ExportTest, BinHoldsEachWordLowByteFirst) {
  // 0x232 becomes 32 02 and 0x3FF becomes FF 03; an empty read gives no bytes.
  EXPECT_EQ(BinBytes(MadeUpRead({0x232, 0x3FF, 0x001})), std::string("\x32\x02\xFF\x03\x01\x00", 6));
  EXPECT_EQ(BinBytes(MadeUpRead({})), "");
}

TEST(ExportTest, HexReadBackGivesTheWordsAtTwiceTheirOffset) {
  // 0x8003 words take 0x10006 bytes, past 64 KiB, so the HEX needs an extended linear address
  // record; 0 and 9 words cover the empty and partial records.
  for (const std::size_t count : {0u, 1u, 8u, 9u, 1024u, 0x8000u + 3u}) {
    const FinishedRead read = MadeUpRead(MadeUpWords(count, 11), "67", 0x400);
    const std::string text = IntelHexText(read);
    const std::map<std::uint32_t, std::uint8_t> bytes = ReadIntelHex(text);
    ASSERT_EQ(bytes.size(), 2 * count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t at = static_cast<std::uint32_t>(2 * i);
      // Byte addresses start at 0 whatever the ROM start (here 0x400), low byte first.
      ASSERT_EQ(bytes.at(at) | bytes.at(at + 1) << 8, read.words[i]) << "word " << i << " of " << count;
    }
  }
  // Two words make one 4-byte data record at 0000, then the end record, each line ending in "\n".
  EXPECT_EQ(IntelHexText(MadeUpRead({0x232, 0x3FF})), ":040000003202FF03C6\n:00000001FF\n");
}

TEST(ExportTest, ExportBytesFollowsTheFormat) {
  const FinishedRead read = MadeUpRead({1, 2});
  EXPECT_EQ(ExportBytes(read, ExportFormat::Obj), ObjText(read));
  EXPECT_EQ(ExportBytes(read, ExportFormat::Bin), BinBytes(read));
  EXPECT_EQ(ExportBytes(read, ExportFormat::Hex), IntelHexText(read));
}

}  // namespace
}  // namespace vantrel
