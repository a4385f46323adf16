// The lines after a read against the public images, on words of our own
// making and a table that holds the hashes of their blocks.

#include "readout/public_image_lines.h"

#include <sstream>

#include <gtest/gtest.h>

#include "platform/sha256.h"
#include "readout/identify_chip.h"

namespace vantrel {
namespace {

constexpr const char* kDifferAdvice =
    ": a faulty chip, a bad contact or another revision; read it again or compare with a comparison file";

std::vector<std::uint16_t> Words(std::size_t count, unsigned seed) {
  std::vector<std::uint16_t> words(count);
  for (std::size_t i = 0; i < count; ++i) words[i] = static_cast<std::uint16_t>((i * 7 + seed * 211 + i / 5) & 0x3FF);
  return words;
}

std::string Hash(const std::vector<std::uint16_t>& words) { return WordsSha256(words); }

std::vector<std::uint16_t> Joined(std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The lines of a read without comparison data of the chip "ROMNAME MODEL".
TextList Lines(const std::vector<KnownChip>& rows, const std::string& displayName, std::int32_t romStart,
               const std::vector<std::uint16_t>& words) {
  SelectedChip chip;
  std::istringstream(displayName) >> chip.sRomName >> chip.sCalcModel;
  chip.sDisplayName = displayName;
  chip.iRomStart = romStart;
  return PublicImageLines(JudgeRead(chip, words, false, {}, rows));
}

// Four blocks of 400 words; the table knows three of them, and a block at
// C00 in each bank.
struct Table {
  std::vector<std::uint16_t> anode = Words(0x400, 1);
  std::vector<std::uint16_t> rom = Words(0x400, 2);
  std::vector<std::uint16_t> bank0 = Words(0x400, 3);
  std::vector<std::uint16_t> bank1 = Words(0x400, 4);
  std::vector<KnownChip> rows = {
      {"25", "1818-0153", ChipKind::RomAnodeDriver, 0, 0x400, ChipBank::None, 0, 0, Hash(anode), WordsFrom::Dump},
      {"25", "1818-0154", ChipKind::Rom, 0x400, 0x400, ChipBank::None, 0, 0, Hash(rom), WordsFrom::Dump},
      {"25", "1818-0155", ChipKind::Rom, 0x800, 0x400, ChipBank::None, 0, 0, "", WordsFrom::Unknown},
      {"97", "1818-0550", ChipKind::RomRam, 0xC00, 0x400, ChipBank::Zero, 0, 0x10, Hash(bank0), WordsFrom::Dump},
      {"97", "1818-0229", ChipKind::RomRam, 0xC00, 0x400, ChipBank::One, 0x20, 0x10, Hash(bank1), WordsFrom::Dump},
      {"33C", "", ChipKind::RomRam, 0x400, 0x400, ChipBank::None, 0, 0, Hash(rom), WordsFrom::Source},
  };
};

TEST(PublicImageLines, AMatchNamesThePartModelAndRange) {
  const Table t;
  EXPECT_EQ(Lines(t.rows, "1818-0153 25", 0, t.anode),
            (TextList{"Public image: 0000-03FF are the words of 1818-0153 (25)", ""}));
}

TEST(PublicImageLines, TheSelectedPartThatDiffersIsSaidWithWhatToDo) {
  const Table t;
  std::vector<std::uint16_t> faulty = t.rom;
  faulty[0x123] ^= 0x040;
  EXPECT_EQ(Lines(t.rows, "1818-0154 25", 0x400, faulty),
            (TextList{std::string("Public image: 0400-07FF differ from 1818-0154 (25)") + kDifferAdvice, ""}));
  // Under a name the table does not know, the model's image at that block decides all the same.
  EXPECT_EQ(Lines(t.rows, "VT-0101 25", 0x400, faulty),
            (TextList{std::string("Public image: 0400-07FF differ from 1818-0154 (25)") + kDifferAdvice, ""}));
  // Another model's image is named only where the read holds it.
  EXPECT_TRUE(Lines(t.rows, "1818-0154 97", 0x400, faulty).empty());
}

TEST(PublicImageLines, AReadOfSeveralBlocksHasALineForEach) {
  const Table t;
  // 0000-0BFF: the anode driver, 1818-0154 and the 33C block of the same
  // words; 1818-0155 has no public image; the bank chips lie beyond.
  EXPECT_EQ(Lines(t.rows, "1818-0153 25", 0, Joined(Joined(t.anode, t.rom), Words(0x400, 9))),
            (TextList{"Public image: 0000-03FF are the words of 1818-0153 (25)",
                      "Public image: 0400-07FF are the words of 1818-0154 (25)",
                      "Public image: 0400-07FF are the words of the 33C ROM/RAM block 0400-07FF", ""}));
}

TEST(PublicImageLines, AReadOfTheSecondBankIsJudgedByItsChips) {
  const Table t;
  EXPECT_EQ(Lines(t.rows, "1818-0229 97", 0x10C00, t.bank1),
            (TextList{"Public image: 10C00-10FFF are the words of 1818-0229 (97)", ""}));
  // The bank-0 chip's words read in bank 1: the chip there is 1818-0229, and they are not its words.
  EXPECT_EQ(Lines(t.rows, "1818-0229 97", 0x10C00, t.bank0),
            (TextList{std::string("Public image: 10C00-10FFF differ from 1818-0229 (97)") + kDifferAdvice, ""}));
  EXPECT_EQ(Lines(t.rows, "1818-0550 97", 0xC00, t.bank0),
            (TextList{"Public image: 0C00-0FFF are the words of 1818-0550 (97)", ""}));
}

TEST(PublicImageLines, AReadThatCoversNoPublicImageGetsNoLine) {
  const Table t;
  EXPECT_TRUE(Lines(t.rows, "1818-0154 25", 0x401, t.rom).empty());
  EXPECT_TRUE(Lines(t.rows, "1818-0154 25", 0x400, {t.rom.begin(), t.rom.end() - 1}).empty());
  EXPECT_TRUE(Lines({}, "1818-0154 25", 0x400, t.rom).empty());
}

TEST(IdentifyLines, APublicImageIsNamedBesideTheComparisonFiles) {
  const Table t;
  const std::vector<const KnownChip*> images = KnownChipsWithWords(t.rows, t.rom);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(IdentifyLines(0x400, {{"MINE 25", "MINE-25.hfl", 0}}, {}, images),
            (TextList{"", "Identify: the last read matches MINE 25 (MINE-25.hfl)",
                      "Identify: the last read is the public image of 1818-0154 (25)",
                      "Identify: the last read is the public image of a 33C ROM/RAM block (no part number)", ""}));
  EXPECT_EQ(IdentifyLines(0x400, {}, {}, {images.front()}),
            (TextList{"", "Identify: there is no comparison data (.hfl file) in the program folder",
                      "Identify: the last read is the public image of 1818-0154 (25)", ""}));
  // Wherever it was read: the words alone decide, at the image's length.
  EXPECT_EQ(KnownChipsWithWords(t.rows, t.bank1).size(), 1u);
  EXPECT_TRUE(KnownChipsWithWords(t.rows, Joined(t.rom, t.anode)).empty());
}

}  // namespace
}  // namespace vantrel
