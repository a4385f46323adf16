// "List ROM opcodes" on real files.

#include "catalogue/definition_line.h"
#include "microcode_fixture.h"

namespace vantrel {
namespace {

using fixtures::CodeRecord;
using Kind = fakes::ScriptedMessages::Kind;

// The codes file of each test has four records; 030 covers only the 67 and 97 models, so for other
// models its word lists as "No Instruction".
class RomListingTest : public fixtures::MicrocodeTest {
 protected:
  RomListingTest() {
    WriteCodes({CodeRecord("000", "nop"), CodeRecord("0FB", "go to $3E"), CodeRecord("3C2", "a + 1 -> a[p]", "AM", "1"),
                CodeRecord("030", "crc sf 8", "6797")});
  }

  // The chip is made from one definition line: identifier and model joined by a hyphen for the
  // file and by a space for the display name.
  SelectedChip Rom(std::string_view record) { return ChipOf(DefinitionOfLine(record)); }

  // The lines after the heading.
  std::vector<std::string> Body() const {
    // Skips the five heading lines, or every line when there are fewer, so an empty log gives an
    // empty body.
    return {log.lines.begin() + std::min<std::ptrdiff_t>(5, std::ssize(log.lines)), log.lines.end()};
  }
};

TEST_F(RomListingTest, TheListedChipComesFromTheRecord) {
  const SelectedChip rom = Rom("1818-0229~67~400~400~0~10~-1~0~0~0~note~0~0~0~");
  EXPECT_EQ(rom.sFileIdent, "1818-0229-67");
  EXPECT_EQ(rom.sDisplayName, "1818-0229 67");
  EXPECT_EQ(rom.sCalcModel, "67");
  EXPECT_EQ(rom.iRomStart, 0x400);
  EXPECT_EQ(Rom("X~25~zz~").iRomStart, 0) << "a start that is not hexadecimal counts as 0";
}

TEST_F(RomListingTest, ListsEveryWordInColumns) {
  TextList words(1024, "000");
  words[1] = "0FB";
  words[2] = "3c2";   // lower case is read
  words[3] = "030";   // card-reader code: only in the 67 and 97
  words[4] = "400";   // outside the table
  words[5] = "xyz";   // not hexadecimal
  words[6] = "";
  WriteComparison("1818-0229-25", words);
  // Each line is address, the word as the file stores it, then the table's text; a word outside
  // the table, not hexadecimal or empty is "No code found", while 030 has an entry that says "No
  // Instruction" for model 25.
  List(Rom("1818-0229~25~400~400~"));

  ASSERT_EQ(log.lines.size(), 5u + 1024u);
  EXPECT_EQ(std::vector<std::string>(log.lines.begin(), log.lines.begin() + 5),
            (std::vector<std::string>{"", "", "ROM Listing for: 1818-0229 25", "", "Adr  Hex   Code"}));
  EXPECT_EQ(std::vector<std::string>(log.lines.begin() + 5, log.lines.begin() + 12),
            (std::vector<std::string>{"400  000:  nop", "401  0FB:  go to $3E", "402  3c2:  a + 1 -> a[p]",
                                      "403  030:  No Instruction", "404  400:  No code found",
                                      "405  xyz:  No code found", "406  :  No code found"}));
  EXPECT_EQ(log.lines.back(), "7FF  000:  nop");
  // The log is suspended once for the whole listing, and its update nesting is back at zero
  // afterwards.
  EXPECT_EQ(log.suspensions, 1);
  EXPECT_EQ(log.updateDepth, 0);
}

// The start 1FC00 gives five-digit addresses; start 0 is padded to three digits.
TEST_F(RomListingTest, AddressesAreHexadecimalOfAtLeastThreeDigits) {
  WriteComparison("A-97", TextList(1024, "030"));
  List(Rom("A~97~1FC00~400~"));
  EXPECT_EQ(Body().front(), "1FC00  030:  crc sf 8");
  EXPECT_EQ(Body().back(), "1FFFF  030:  crc sf 8");
  log.Clear();
  WriteComparison("A-21", TextList(1024, "000"));
  List(Rom("A~21~0~400~"));
  EXPECT_EQ(Body().front(), "000  000:  nop");
}

// A short file lists only the words it holds and then one line giving their count.
TEST_F(RomListingTest, ShortComparisonFileListsWhatItHoldsAndSaysSo) {
  WriteComparison("A-67", {"000", "0FB", "3C2"});
  List(Rom("A~67~0~400~"));
  EXPECT_EQ(Body(), (std::vector<std::string>{"000  000:  nop", "001  0FB:  go to $3E", "002  3C2:  a + 1 -> a[p]",
                                              "Only 3 words listed: the comparison file ends there."}));
}

// The length of the listing comes from the file, not from the 1024-word block: C00 words give C00
// body lines.
TEST_F(RomListingTest, AComparisonFileOfSeveralBlocksIsListedWhole) {
  TextList words(0xC00, "000");
  words[0x400] = "0FB";
  words.back() = "3C2";
  WriteComparison("A-67", words);
  List(Rom("A~67~0~C00~"));
  EXPECT_EQ(Body().size(), 0xC00u);
  EXPECT_EQ(Body()[0x400], "400  0FB:  go to $3E");
  EXPECT_EQ(Body().back(), "BFF  3C2:  a + 1 -> a[p]");
}

// Without a selection nothing is shown; without comparison data an information box, without the
// codes file a message box, and no lines are logged in either case.
TEST_F(RomListingTest, ListsNothingWithoutSelectionOrData) {
  List(std::nullopt);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(messages.shown.empty());

  messages.Expect(Kind::Information);
  List(Rom("A~67~0~400~"));
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"ERROR: Program comparison data file missing or corrupt"}));
  EXPECT_TRUE(log.lines.empty());

  std::filesystem::remove(folder.File("OCM.dat"));
  WriteComparison("A-67", {"000"});
  messages.Expect(Kind::Message);
  List(Rom("A~67~0~400~"));
  EXPECT_EQ(messages.shown.back(), "ERROR: Failed to load codes file");
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(RomListingTest, ListingUsesTheTablesTextsAsStored) {
  // No page, no conditional form, no marks, and the read state is untouched.
  WriteComparison("A-67", {"3C2", "0FB"});
  // The first listing builds the table, so the read below can use it.
  List(Rom("A~67~400~400~"));  // builds the table
  microcode.StartRead(0x800, false);
  // Reading a carry-setting word at start 800 before the second listing lets the check below see
  // whether the listing reset the read's start or carry.
  microcode.FindCalcCode(0x3C2, 0);  // a read's word that sets the carry
  log.Clear();
  List(Rom("A~67~400~400~"));
  EXPECT_EQ(Body()[1], "401  0FB:  go to $3E");
  // The read goes on from where it was: its start and its carry.
  EXPECT_EQ(microcode.FindCalcCode(0x0FB, 1).rfind("if no carry go to $083E", 0), 0u);
}

}  // namespace
}  // namespace vantrel
