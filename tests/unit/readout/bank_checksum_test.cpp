// Check ROM Checksum on bank-switched Spice blocks: two banks of our own
// making whose block gives 078 only when the self-test's bank toggles are
// followed, from either bank; the other bank's words from the partner's last
// read, from its comparison file, or missing; and a 512-word block.

#include <gtest/gtest.h>

#include "../../support/applied_effects.h"
#include "../../support/fake_log.h"
#include "../../support/scripted_messages.h"
#include "../../support/temp_folder.h"
#include "../../support/unexpected_box_failure.h"
#include "catalogue/definition_line.h"
#include "readout/after_read.h"
#include "readout/bank_partner.h"
#include "readout/rom_checksum.h"
#include "readout/word_text.h"
#include "readout_fixtures.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

using fixtures::MadeUpRead;
using fixtures::MadeUpWords;

// The words the self-test reads, in address order from bank `start`, taking
// each from the bank then current and switching after every 230.
std::vector<std::uint16_t> SelfTestWalk(const std::vector<std::uint16_t>& bank0, const std::vector<std::uint16_t>& bank1,
                                        unsigned start) {
  std::vector<std::uint16_t> walk;
  unsigned bank = start;
  for (std::size_t i = 0; i < 1024; ++i) {
    walk.push_back(bank == 0 ? bank0[i] : bank1[i]);
    if (walk.back() == 0x230) bank ^= 1;
  }
  return walk;
}

// Bank 0 toggles at word 100 and bank 1 at word 500, so both walks read
// bank 1 from 101 to 500 and bank 0 from 501 on. Word 100 of bank 1 is
// chosen so that both walks leave word 100 with the same register, and
// word 1023 of bank 0 so that they end at 078.
struct BankedBlock {
  std::vector<std::uint16_t> bank0;
  std::vector<std::uint16_t> bank1;
};

BankedBlock MakeBankedBlock(std::uint32_t seed) {
  for (;; ++seed) {
    BankedBlock block{MadeUpWords(1024, seed), MadeUpWords(1024, seed + 1000)};
    for (auto* bank : {&block.bank0, &block.bank1}) {
      for (std::uint16_t& word : *bank) word = word == 0x230 ? 0x231 : word;
    }
    block.bank0[100] = 0x230;
    block.bank1[500] = 0x230;
    const std::uint16_t wanted = RomChecksum(std::span(block.bank0).first(101));
    const std::uint16_t before = RomChecksum(std::span(block.bank1).first(100));
    std::uint16_t word = 0;
    while (RomChecksum(std::span(&word, 1), before) != wanted) ++word;
    if (word == 0x230) continue;  // it would toggle: another seed
    block.bank1[100] = word;
    const std::vector<std::uint16_t> walk = SelfTestWalk(block.bank0, block.bank1, 0);
    block.bank0[1023] = *SolveLastWord(std::span(walk).first(1023));
    return block;
  }
}

TEST(BankChecksumTest, TheMadeUpBanksAreSoundOnlyThroughTheirToggles) {
  for (const std::uint32_t seed : {1u, 40u}) {
    const BankedBlock block = MakeBankedBlock(seed);
    EXPECT_EQ(RomChecksum(SelfTestWalk(block.bank0, block.bank1, 0)), 0x078);
    EXPECT_EQ(RomChecksum(SelfTestWalk(block.bank0, block.bank1, 1)), 0x078);
    EXPECT_EQ(BlockChecksum(block.bank0, std::span<const std::uint16_t>(block.bank1)), 0x078);
    EXPECT_EQ(BlockChecksum(block.bank1, std::span<const std::uint16_t>(block.bank0)), 0x078);
    EXPECT_NE(BlockChecksum(block.bank0), 0x078);
    EXPECT_NE(BlockChecksum(block.bank1), 0x078);
    EXPECT_EQ(BlockChecksum(block.bank0), RomChecksum(block.bank0));
  }
}

TEST(BankChecksumTest, AShortBlockCountsItsMissingWordsAsZero) {
  std::vector<std::uint16_t> half = MadeUpWords(512, 7);
  std::vector<std::uint16_t> padded = half;
  padded.resize(1024, 0);
  // The last of the 512 words that makes the padded block sound.
  for (half[511] = 0; half[511] < 1024; ++half[511]) {
    padded[511] = half[511];
    if (RomChecksum(padded) == 0x078) break;
  }
  ASSERT_EQ(RomChecksum(padded), 0x078);
  EXPECT_EQ(BlockChecksum(half), 0x078);
  EXPECT_EQ(ChecksumLines(MadeUpRead(half, "32E", 0xC00)),
            (TextList{"ROM checksum of 1820-2105 32E, words 0C00-0DFF (0E00-0FFF taken as 0): 078 OK", ""}));
}

// The partner definition and where its words come from, through the command.
class BankPartnerTest : public ::testing::Test {
 protected:
  BankPartnerTest() { fakes::FailTestOnUnexpectedBox(messages); }

  static FinishedRead ReadOf(const std::string& name, std::int32_t romStart, std::vector<std::uint16_t> words) {
    FinishedRead read = MadeUpRead(std::move(words), "34C", romStart);
    read.chip.sDisplayName = name + " 34C";
    read.chip.sFileIdent = name + "-34C";
    return read;
  }

  TextList Checked() {
    log.Clear();
    commands.CheckChecksum(romDataList, effects.out);
    effects.Apply();
    return log.lines;
  }

  fixtures::TempFolder folder;
  fakes::FakeLog log;
  fakes::ScriptedMessages messages;
  AfterRead commands{folder.WithSeparator()};
  fakes::AppliedEffects effects{log, messages};
  const BankedBlock block = MakeBankedBlock(3);
  DefinitionList romDataList = {DefinitionOfLine("1820-AAAA~34C~400~400~0~0~0~0~230~-1~~0~0~0~"),
                                DefinitionOfLine("1820-CCCC~38C~10400~400~0~0~0~0~230~-1~~0~0~0~"),
                                DefinitionOfLine("1820-BBBB~34C~10400~400~0~0~0~0~230~-1~~0~0~0~")};
};

TEST_F(BankPartnerTest, BothBanksFromTheirLastReads) {
  commands.Record(ReadOf("1820-BBBB", 0x10400, block.bank1));
  commands.Record(ReadOf("1820-AAAA", 0x400, block.bank0));
  EXPECT_EQ(Checked(), (TextList{"ROM checksum of 1820-AAAA 34C, words 0400-07FF, through the bank toggles with "
                                 "1820-BBBB 34C (last read): 078 OK",
                                 ""}));
  commands.Record(ReadOf("1820-BBBB", 0x10400, block.bank1));
  EXPECT_EQ(Checked(), (TextList{"ROM checksum of 1820-BBBB 34C, words 10400-107FF, through the bank toggles with "
                                 "1820-AAAA 34C (last read): 078 OK",
                                 ""}));
}

TEST_F(BankPartnerTest, TheOtherBankFromItsComparisonFile) {
  TextList lines;
  for (const std::uint16_t word : block.bank1) lines.push_back(WordText(word));
  ASSERT_TRUE(SaveBinaryFile(folder.File("1820-BBBB-34C.hfl"), lines));
  commands.Record(ReadOf("1820-AAAA", 0x400, block.bank0));
  EXPECT_EQ(Checked(), (TextList{"ROM checksum of 1820-AAAA 34C, words 0400-07FF, through the bank toggles with "
                                 "1820-BBBB 34C (1820-BBBB-34C.hfl): 078 OK",
                                 ""}));
  // A comparison file that is short of the block's words, or damaged, gives
  // none, and the line says why.
  lines.pop_back();
  ASSERT_TRUE(SaveBinaryFile(folder.File("1820-BBBB-34C.hfl"), lines));
  EXPECT_EQ(Checked().front(), "0400-07FF is bank-switched: its check needs the words of the other bank; read "
                               "1820-BBBB 34C or import its comparison data (1820-BBBB-34C.hfl holds no word for "
                               "07FF, its line 1024)");
  fixtures::WriteBytes(folder.File("1820-BBBB-34C.hfl"), std::string(300, '\x9C'));
  EXPECT_EQ(Checked().front(), "0400-07FF is bank-switched: its check needs the words of the other bank; read "
                               "1820-BBBB 34C or import its comparison data (1820-BBBB-34C.hfl could not be read: "
                               "it is damaged or no comparison file)");
}

// Two definitions hold the block in the other bank: the one with words is
// taken, a last read before a comparison file, and another with words is
// named beside it.
TEST_F(BankPartnerTest, OfTwoPartnersTheOneWithWordsIsTakenAndTheOtherNamed) {
  romDataList.insert(romDataList.begin() + 2, DefinitionOfLine("1820-ZZZZ~34C~10000~800~0~0~0~0~230~-1~~0~0~0~"));
  commands.Record(ReadOf("1820-BBBB", 0x10400, block.bank1));
  commands.Record(ReadOf("1820-AAAA", 0x400, block.bank0));
  EXPECT_EQ(Checked().front(), "ROM checksum of 1820-AAAA 34C, words 0400-07FF, through the bank toggles with "
                               "1820-BBBB 34C (last read): 078 OK");

  TextList lines(0x400, "000");
  for (const std::uint16_t word : block.bank1) lines.push_back(WordText(word));
  ASSERT_TRUE(SaveBinaryFile(folder.File("1820-ZZZZ-34C.hfl"), lines));
  EXPECT_EQ(Checked().front(), "ROM checksum of 1820-AAAA 34C, words 0400-07FF, through the bank toggles with "
                               "1820-BBBB 34C (last read); 1820-ZZZZ 34C has words for it too: 078 OK");

  commands = AfterRead(folder.WithSeparator());
  commands.Record(ReadOf("1820-AAAA", 0x400, block.bank0));
  EXPECT_EQ(Checked().front(), "ROM checksum of 1820-AAAA 34C, words 0400-07FF, through the bank toggles with "
                               "1820-ZZZZ 34C (1820-ZZZZ-34C.hfl): 078 OK");
}

TEST_F(BankPartnerTest, WithoutTheOtherBanksWordsItSaysWhichAreNeeded) {
  commands.Record(ReadOf("1820-AAAA", 0x400, block.bank0));
  EXPECT_EQ(Checked(), (TextList{"0400-07FF is bank-switched: its check needs the words of the other bank; read "
                                 "1820-BBBB 34C or import its comparison data",
                                 ""}));
  // Without a partner of its model the block is checked alone, as before.
  romDataList.pop_back();
  const std::string alone = Checked().front();
  EXPECT_TRUE(alone.ends_with(" FAIL (a sound Spice ROM gives 078)")) << alone;
  EXPECT_TRUE(alone.starts_with("ROM checksum of 1820-AAAA 34C, words 0400-07FF: ")) << alone;
}

TEST_F(BankPartnerTest, ABankedRowOfTheKnownChipsNamesTheChipToRead) {
  romDataList.pop_back();
  commands.UseKnownChips({KnownChip{"34C", "", ChipKind::RomRam, 0x400, 0x400, ChipBank::One, 0, 0, "", WordsFrom::Source},
                          KnownChip{"34C", "1820-EEEE", ChipKind::RomRam, 0x800, 0x400, ChipBank::Zero, 0, 0, "",
                                    WordsFrom::Source}});
  commands.Record(ReadOf("1820-AAAA", 0x400, block.bank0));
  EXPECT_EQ(Checked(), (TextList{"0400-07FF is bank-switched: its check needs the words of the other bank; read the 34C "
                                 "ROM/RAM block of bank 1 or import its comparison data",
                                 ""}));
  // A row of the other bank with a part names it; a row of the same bank is no partner.
  commands.Record(ReadOf("1820-FFFF", 0x10800, MadeUpWords(0x400, 4)));
  EXPECT_EQ(Checked().front(), "10800-10BFF is bank-switched: its check needs the words of the other bank; read "
                               "1820-EEEE 34C or import its comparison data");
  commands.Record(ReadOf("1820-AAAA", 0x800, MadeUpWords(0x400, 5)));
  EXPECT_TRUE(Checked().front().starts_with("ROM checksum of 1820-AAAA 34C, words 0800-0BFF: "));
}

TEST_F(BankPartnerTest, APartnerHoldsTheBlockWithinItsWords) {
  const DefinitionList list = {DefinitionOfLine("1820-DDDD~34C~10000~1000~0~0~0~0~230~-1~~0~0~0~")};
  ReadHistory reads;
  std::vector<std::uint16_t> words = MadeUpWords(0x1000, 9);
  reads.Record(ReadOf("1820-DDDD", 0x10000, words));
  const std::optional<OtherBankWords> partner = FindBankPartner("34C", 0x800, 0, list, reads, folder.WithSeparator(), {});
  ASSERT_TRUE(partner && partner->words);
  EXPECT_EQ(*partner->words, std::vector<std::uint16_t>(words.begin() + 0x800, words.begin() + 0xC00));
  EXPECT_FALSE(FindBankPartner("34C", 0x800, 1, list, reads, folder.WithSeparator(), {}));
  EXPECT_FALSE(FindBankPartner("38C", 0x800, 0, list, reads, folder.WithSeparator(), {}));
}

}  // namespace
}  // namespace vantrel
