// The verdict on a finished read, made once: which reference judged it, and
// what the tool's summary line, its status and the offer to keep the words
// make of it. Words of our own making, and a table that holds their hashes.

#include "readout/read_judgement.h"

#include <gtest/gtest.h>

#include "platform/sha256.h"
#include "readout/read_verdict.h"
#include "readout/verdict_summary.h"

namespace vantrel {
namespace {

// Gives deterministic words kept to 10 bits by the 0x3FF mask, so each seed gives another block;
// e.g. seed 1, i = 0 gives 97 (0x061), and i = 1 gives 110.
std::vector<std::uint16_t> Words(std::size_t count, unsigned seed) {
  std::vector<std::uint16_t> words(count);
  for (std::size_t i = 0; i < count; ++i) words[i] = static_cast<std::uint16_t>((i * 13 + seed * 97 + i / 7) & 0x3FF);
  return words;
}

// Appends b to a copy of a, so two blocks read as one run of words.
std::vector<std::uint16_t> Joined(std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Two revisions of a display ROM at 0000, a ROM at 0400; a Spice model with
// blocks of no part number in two banks.
struct Table {
  // Each block is 1024 words; anodeA and anodeB are two revisions of the block at 0000, and block0
  // and block1 are the two banks of the block at 0800.
  std::vector<std::uint16_t> anodeA = Words(0x400, 1);
  std::vector<std::uint16_t> anodeB = Words(0x400, 2);
  std::vector<std::uint16_t> rom = Words(0x400, 3);
  std::vector<std::uint16_t> block0 = Words(0x400, 4);
  std::vector<std::uint16_t> block1 = Words(0x400, 5);
  // The two model-25 rows at start 0 differ only in part number and hash; the two 34C rows at
  // 0x800 have no part number and differ only in bank and hash.
  std::vector<KnownChip> rows = {
      {"25", "1818-0153", ChipKind::RomAnodeDriver, 0, 0x400, ChipBank::None, 0, 0, WordsSha256(anodeA), WordsFrom::Dump},
      {"25", "1818-0168", ChipKind::RomAnodeDriver, 0, 0x400, ChipBank::None, 0, 0, WordsSha256(anodeB), WordsFrom::Dump},
      {"25", "1818-0154", ChipKind::Rom, 0x400, 0x400, ChipBank::None, 0, 0, WordsSha256(rom), WordsFrom::Dump},
      {"34C", "", ChipKind::RomRam, 0x800, 0x400, ChipBank::Zero, 0, 0, WordsSha256(block0), WordsFrom::Source},
      {"34C", "", ChipKind::RomRam, 0x800, 0x400, ChipBank::One, 0, 0, WordsSha256(block1), WordsFrom::Source},
  };
};

// The display name joins ROM name and model with a space, e.g. "1818-0154 25"; a start of 0x10800
// or above marks the second bank, as the bank-1 case shows.
SelectedChip Chip(std::string romName, std::string model, std::int32_t romStart) {
  SelectedChip chip;
  chip.sRomName = std::move(romName);
  chip.sCalcModel = std::move(model);
  chip.sDisplayName = chip.sRomName + " " + chip.sCalcModel;
  chip.iRomStart = romStart;
  return chip;
}

// The verdict is taken before chip and words are moved into the read; the moves leave the
// arguments empty, so this order keeps JudgeRead working on full values.
FinishedRead Judged(const Table& t, SelectedChip chip, std::vector<std::uint16_t> words, bool comparisonData = false,
                    std::vector<std::int32_t> failed = {}) {
  FinishedRead read;
  read.verdict = JudgeRead(chip, words, comparisonData, std::move(failed), t.rows);
  read.chip = std::move(chip);
  read.words = std::move(words);
  return read;
}

// Flipping bit 6 (0x040) keeps the word within 10 bits but changes the block's hash, so the read
// no longer matches its table row.
std::vector<std::uint16_t> Faulty(std::vector<std::uint16_t> words, std::size_t at) {
  words[at] ^= 0x040;
  return words;
}

TEST(ReadJudgement, TheReferenceDecidesAndTheSummarySaysWhy) {
  const Table t;
  const struct {
    const char* name;
    FinishedRead read;
    ReferenceKind reference;
    Outcome outcome;
    std::string summary;
  } cases[] = {
      {"comparison data, no Fail", Judged(t, Chip("1818-0154", "25", 0x400), t.rom, true),
       ReferenceKind::kComparisonFile, Outcome::kPass, "OK, 1024 words"},
      {"comparison data, Fail marks", Judged(t, Chip("1818-0154", "25", 0x400), t.rom, true, {3, 0x1F4}),
       ReferenceKind::kComparisonFile, Outcome::kFail, "2 of 1024 words Fail (0403 05F4)"},
      // The comparison data decides, though the public image differs.
      {"comparison data over a public image that differs",
       Judged(t, Chip("1818-0154", "25", 0x400), Faulty(t.rom, 9), true), ReferenceKind::kComparisonFile,
       Outcome::kPass, "OK, 1024 words"},
      {"public image held", Judged(t, Chip("1818-0154", "25", 0x400), t.rom), ReferenceKind::kPublicImage,
       Outcome::kPass, "OK, 1024 words, the public image of 1818-0154 (25)"},
      {"public image differs", Judged(t, Chip("1818-0154", "25", 0x400), Faulty(t.rom, 9)),
       ReferenceKind::kPublicImage, Outcome::kFail, "0400-07FF differ from the public image of 1818-0154 (25)"},
      {"no reference", Judged(t, Chip("VT-0101", "21", 0x400), t.rom), ReferenceKind::kNone, Outcome::kUnchecked,
       "no comparison data, 1024 words"},
      {"one value", Judged(t, Chip("VT-0101", "21", 0x400), std::vector<std::uint16_t>(0x400, 0x3FF)),
       ReferenceKind::kNone, Outcome::kFail, "all 1024 words read 3FF: the socket may be empty"},
      // Another revision at the same block: the chip's own row decides.
      {"another revision's words", Judged(t, Chip("1818-0168", "25", 0), t.anodeA), ReferenceKind::kPublicImage,
       Outcome::kFail, "0000-03FF differ from the public image of 1818-0168 (25)"},
      // Under a name the table does not know, either revision passes.
      {"a revision of an unknown name", Judged(t, Chip("MYROM", "25", 0), t.anodeB), ReferenceKind::kPublicImage,
       Outcome::kPass, "OK, 1024 words, the public image of 1818-0168 (25)"},
      {"a block without a part number, bank 1", Judged(t, Chip("X", "34C", 0x10800), Faulty(t.block1, 1)),
       ReferenceKind::kPublicImage, Outcome::kFail,
       "10800-10BFF differ from the public image of the 34C ROM/RAM block 0800-0BFF, bank 1"},
      {"two blocks, one differs", Judged(t, Chip("MYROM", "25", 0), Joined(t.anodeA, Faulty(t.rom, 0))),
       ReferenceKind::kPublicImage, Outcome::kFail, "0400-07FF differ from the public image of 1818-0154 (25)"},
  };
  // Fail offsets count from the ROM start: {3, 0x1F4} at 0x400 are shown as 0403 and 05F4.
  // Comparison data wins over a public image that differs. Where the chip's own name is in the
  // table, only its row decides. An unknown name passes on any row with the same hash.
  for (const auto& c : cases) {
    EXPECT_EQ(c.read.verdict.reference, c.reference) << c.name;
    EXPECT_EQ(c.read.verdict.Result(), c.outcome) << c.name;
    EXPECT_EQ(VerdictSummary(c.read), c.summary) << c.name;
  }
}

// Unstable words fail the read even though the comparison data found no Fail, and the summary
// names at most eight of them.
TEST(ReadJudgement, UnstableWordsOfThreeReadsFailAndNameTheFirstEight) {
  const Table t;
  FinishedRead read = Judged(t, Chip("1818-0154", "25", 0x400), t.rom, true);
  // Offsets 0, 2, ... 18 at start 0x400 give 0400 to 040E named, and the last two counted as "2
  // more".
  for (std::int32_t i = 0; i < 10; ++i) read.verdict.unstableOffsets.push_back(i * 2);
  EXPECT_EQ(read.verdict.Result(), Outcome::kFail);
  EXPECT_EQ(VerdictSummary(read), "the reads disagree on 10 words (0400 0402 0404 0406 0408 040A 040C 040E, 2 more)");
}

TEST(ReadJudgement, SuspectWordsAreOfferedAsComparisonDataWithNoAsTheDefault) {
  const Table t;
  // A read that holds its public image is offered as comparison data with Yes as the default.
  const ComparisonOffer clean = ComparisonFileOffer(Judged(t, Chip("1818-0154", "25", 0x400), t.rom).verdict);
  EXPECT_EQ(clean.question, kCreateComparisonQuestion);
  EXPECT_FALSE(clean.defaultNo);
  // A read with no reference at all also keeps Yes as the default.
  const ComparisonOffer unknown = ComparisonFileOffer(Judged(t, Chip("VT-0101", "21", 0x400), t.rom).verdict);
  EXPECT_FALSE(unknown.defaultNo);

  // A read that differs from its public image gets the default No, and the question is prefixed by
  // a warning whose lines end in \r.
  const ComparisonOffer faulty =
      ComparisonFileOffer(Judged(t, Chip("1818-0154", "25", 0x400), Faulty(t.rom, 9)).verdict);
  EXPECT_TRUE(faulty.defaultNo);
  EXPECT_EQ(faulty.question,
            std::string("WARNING: the words read at 0400-07FF differ from the public image of 1818-0154 (25).\r"
                        "Kept as comparison data, these words would mark a faulty chip OK.\r\r") +
                kCreateComparisonQuestion);

  // Unstable words alone make No the default, even for a chip the table does not know.
  ReadJudgement unstable = Judged(t, Chip("VT-0101", "21", 0x400), t.rom).verdict;
  unstable.unstableOffsets = {5};
  EXPECT_TRUE(ComparisonFileOffer(unstable).defaultNo);
}

}  // namespace
}  // namespace vantrel
