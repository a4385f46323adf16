// The known chips table: its reader on small tables of our own, the
// definition each row stands for, the check of a read against the public
// images, and the table the program ships.

#include "catalogue/known_chips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "catalogue/chip_check.h"
#include "platform/atomic_file.h"
#include "platform/sha256.h"
#include "../../support/temp_folder.h"

namespace vantrel {
namespace {

// A hash of sixty-four lower-case hexadecimal digits, the only form the SHA-256 column accepts.
const std::string kHashA(64, 'a');

// Comment and empty lines are skipped, and leading blanks, runs of blanks and CR LF are accepted.
// Addresses and sizes are hexadecimal in either case. A - stands for no part, no bank, no RAM, no
// hash or an unknown source of words.
TEST(KnownChipsReader, ReadsEveryColumn) {
  const KnownChipTable table = ReadKnownChips(
      "# model part kind rom words bank ram size sha256 from\n"
      "\n"
      "97   1818-0229  ROM/RAM    0400 400 1 20 10 " + kHashA + "  dump+source\n"
      "\t25 1818-0153 ROM/anode 0 400 - - - - dump\r\n"
      "33C  -          CPU-ROM    c00  200 0 -  -  - source\n"
      "91   1818-0191  ROM        800  400 - -  -  - -");
  EXPECT_TRUE(table.log.empty()) << table.log.front();
  const std::vector<KnownChip> expected = {
      {"97", "1818-0229", ChipKind::RomRam, 0x400, 0x400, ChipBank::One, 0x20, 0x10, kHashA, WordsFrom::DumpAndSource},
      {"25", "1818-0153", ChipKind::RomAnodeDriver, 0, 0x400, ChipBank::None, 0, 0, "", WordsFrom::Dump},
      {"33C", "", ChipKind::CpuRom, 0xC00, 0x200, ChipBank::Zero, 0, 0, "", WordsFrom::Source},
      {"91", "1818-0191", ChipKind::Rom, 0x800, 0x400, ChipBank::None, 0, 0, "", WordsFrom::Unknown},
  };
  EXPECT_EQ(table.rows, expected);
}

TEST(KnownChipsReader, LeavesOutADamagedLineNamingItAndLoadsTheRest) {
  const std::string good = "25 1818-0154 ROM 400 400 - - - - source";
  const std::string last = "25 1818-0153 ROM/anode 0 400 - - - - source";
  struct Case {
    std::string line;
    std::string why;
  };
  // FC00 plus 401 words runs past 10000, so it does not fit its bank. RAM start and size must come
  // both or neither and keep the dialog's limits. Each row is also put through the chip dialog's
  // checks, so a ROM/anode row with RAM fails as ROM 0 with RAM. A part repeated under the same
  // model is refused whatever its start.
  const std::vector<Case> cases = {
      {"25 1818-0154 ROM 400 400 - - -", "it has 8 fields, not 10"},
      {"26 1818-0154 ROM 400 400 - - - - source", "no calculator model \"26\""},
      {"25 1818-0154 EPROM 400 400 - - - - source", "no chip kind \"EPROM\""},
      {"25 1818-0154 ROM 10000 400 - - - - source", "the ROM start \"10000\" is no address from 0 to FFFF"},
      {"25 1818-0154 ROM 0x400 400 - - - - source", "the ROM start \"0x400\" is no address from 0 to FFFF"},
      {"25 1818-0154 ROM FC00 401 - - - - source", "the word count \"401\" does not fit its bank"},
      {"25 1818-0154 ROM 400 0 - - - - source", "the word count \"0\" does not fit its bank"},
      {"25 1818-0154 ROM 400 400 2 - - - source", "the bank \"2\" is not 0, 1 or -"},
      {"25 1818-0154 ROM 400 400 - 0 - - source", "it has a RAM start or size, not both"},
      {"25 1818-0154 ROM 400 400 - 40 10 - source", "the RAM \"40\" \"10\" is out of range"},
      {"25 1818-0154 ROM 400 400 - 0 11 - source", "the RAM \"0\" \"11\" is out of range"},
      {"25 1818-0154 ROM 400 400 - - - " + std::string(64, 'A') + " source",
       "the SHA-256 is not 64 lower-case hexadecimal digits"},
      {"25 1818-0154 ROM 400 400 - - - " + std::string(63, 'a') + " source",
       "the SHA-256 is not 64 lower-case hexadecimal digits"},
      {"25 1818-0154 ROM 400 400 - - - - hearsay", "no source of words \"hearsay\""},
      {"25 AB-12 ROM 400 400 - - - - source", "the chip dialog refuses its definition: ERROR: Invalid ROM Name"},
      {"25 1818_0154 ROM 400 400 - - - - source", "the chip dialog refuses its definition: ERROR: Invalid ROM Name"},
      {"25 1818-0154 ROM/anode 400 400 - 0 10 - source",
       "the chip dialog refuses its definition: ERROR: ROM 0 with RAM is not allowed"},
      {"25 1818-0154 ROM C00 400 - - - - dump", "1818-0154 (25) is on line 2 already"},
  };
  for (const Case& c : cases) {
    const KnownChipTable table = ReadKnownChips("# first\n" + good + "\n" + c.line + "\n" + last);
    ASSERT_EQ(table.log, TextList{"Known chips, line 3 left out: " + c.why}) << c.line;
    ASSERT_EQ(table.rows.size(), 2u) << c.line;
    EXPECT_EQ(table.rows[0].part, "1818-0154");
    EXPECT_EQ(table.rows[1].part, "1818-0153");
  }
}

// A part may repeat under other models, and here two blocks of one model without a part number,
// differing only in bank, both load. KnownChipsOfModel keeps the rows of one model.
TEST(KnownChipsReader, TakesOnePartUnderSeveralModelsAndBlocksWithoutPart) {
  const KnownChipTable table = ReadKnownChips(
      "19C 1818-0379 ROM/RAM 400 400 - 0 10 - source\n"
      "29C 1818-0379 ROM/RAM 400 400 - 0 10 - source\n"
      "34C - ROM/RAM 400 400 0 - - - source\n"
      "34C - ROM/RAM 400 400 1 - - - source\n");
  EXPECT_TRUE(table.log.empty());
  EXPECT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(KnownChipsOfModel(table.rows, "34C").size(), 2u);
  EXPECT_TRUE(KnownChipsOfModel(table.rows, "97").empty());
}

// However damaged and long the table, its log stays a few short lines.
TEST(KnownChipsReader, ADamagedTableIsToldInAFewShortLines) {
  const std::string good = "25 1818-0154 ROM 400 400 - - - - source";
  std::string text = good + "\n";
  for (int i = 0; i < 25; ++i) text += "junk line " + std::to_string(i) + "\n";
  const KnownChipTable table = ReadKnownChips(text);
  ASSERT_EQ(table.log.size(), kKnownChipsLinesShown + 1);
  EXPECT_EQ(table.log.front(), "Known chips, line 2 left out: it has 3 fields, not 10");
  EXPECT_EQ(table.log[kKnownChipsLinesShown - 1], "Known chips, line 11 left out: it has 3 fields, not 10");
  EXPECT_EQ(table.log.back(), "Known chips: 15 more lines left out");
  EXPECT_EQ(table.rows.size(), 1u);

  // A long field is shown cut to kShownFieldLength characters followed by .... A line over 4096
  // characters is refused as a whole without quoting it. A comment line is skipped whatever its
  // length.
  const std::string huge(20000, 'x');
  const std::string cut = "\"" + std::string(kShownFieldLength, 'x') + "...\"";
  const struct {
    std::string line;
    std::string log;
  } cases[] = {
      {"25 1818-0154 " + std::string(4000, 'x') + " 400 400 - - - - source", "no chip kind " + cut},
      {"25 " + std::string(3000, 'x') + " ROM 400 400 - - - - source",
       "the chip dialog refuses its definition: ERROR: Invalid ROM Name"},
      {"25 1818-0154 ROM 400 400 - - - - source " + huge, "it is longer than 4096 characters"},
      {"# " + huge, ""},
  };
  for (const auto& c : cases) {
    const KnownChipTable one = ReadKnownChips(c.line + "\n" + good);
    EXPECT_EQ(one.log, c.log.empty() ? TextList{} : TextList{"Known chips, line 1 left out: " + c.log}) << c.log;
    EXPECT_EQ(one.rows.size(), 1u) << c.log;
  }
}

// The file is read piece by piece: it gives what its text gives, with lines
// across the pieces; a file over the bound is not read, and its log says so.
TEST(KnownChipsLoader, ReadsTheFileAsItsTextAndSaysWhenItIsTooLarge) {
  // Junk lines of growing length in about 200000 characters of text make lines cross the pieces
  // the loader reads, and the last line has no line feed.
  fixtures::TempFolder folder;
  const std::string path = folder.File(kKnownChipsFile);
  std::string text = "# the table\n";
  for (int i = 0; text.size() < 200000; ++i) {
    text += (i % 3 == 0 ? "97 1818-" + std::to_string(1000 + i) + " ROM 400 400 - - - - dump\n" : "junk " + std::string(i % 5000, '-') + "\n");
  }
  text += "25 1818-0154 ROM 400 400 - - - - source";  // no line feed at the end
  fixtures::WriteBytes(path, text);
  KnownChipTable loaded;
  ASSERT_TRUE(LoadKnownChips(folder.WithSeparator(), loaded));
  const KnownChipTable read = ReadKnownChips(text);
  EXPECT_EQ(loaded.rows, read.rows);
  EXPECT_EQ(loaded.log, read.log);
  EXPECT_EQ(loaded.rows.back().part, "1818-0154");

  {
    // Writing one byte at offset kMaxDataFileBytes makes a file one byte over the bound without
    // building its contents in memory. The loader then returns false, keeps no rows and logs one
    // line.
    std::ofstream large(path, std::ios::binary | std::ios::trunc);
    large.seekp(static_cast<std::streamoff>(kMaxDataFileBytes));
    large.put('\n');
  }
  EXPECT_FALSE(LoadKnownChips(folder.WithSeparator(), loaded));
  EXPECT_TRUE(loaded.rows.empty());
  EXPECT_EQ(loaded.log, TextList{"Known chips: known_chips.txt is larger than 64 MB and is not read"});

  // A missing file also gives false, but with an empty log.
  std::filesystem::remove(path);
  EXPECT_FALSE(LoadKnownChips(folder.WithSeparator(), loaded));
  EXPECT_TRUE(loaded.log.empty());
}

TEST(KnownChipsReader, EmptyTextIsAnEmptyTable) {
  const KnownChipTable table = ReadKnownChips("");
  EXPECT_TRUE(table.rows.empty());
  EXPECT_TRUE(table.log.empty());
}

// ModelsWithParts lists each model once in the dialog's model order, 25, 33C, 97, though 33C has
// two rows. Each row's columns are the part, the kind, the ROM start in four hexadecimal digits
// and the bank. Next comes the RAM as its hexadecimal start with the size in decimal registers (10
// is 16), then the source of the words. No bank or no RAM gives an empty column.
TEST(KnownChipsDialogRows, ModelsInTheDialogsOrderAndEachPartsColumns) {
  const KnownChipTable table = ReadKnownChips(
      "97 1818-0229 ROM/RAM 400 400 1 20 10 " + kHashA + " dump+source\n"
      "33C - ROM/RAM 400 400 - - - " + kHashA + " source\n"
      "25 1818-0153 ROM/anode 0 400 - - - - -\n"
      "33C 1820-2105 CPU-ROM 0 400 - - - " + kHashA + " source\n");
  EXPECT_EQ(ModelsWithParts(table.rows), (TextList{"25", "33C", "97"}));
  EXPECT_EQ(KnownChipColumns(table.rows[0]),
            (TextList{"1818-0229", "ROM/RAM", "0400", "1", "20, 16 registers", "dump and source"}));
  EXPECT_EQ(KnownChipColumns(table.rows[2]), (TextList{"1818-0153", "ROM/anode driver", "0000", "", "", "none"}));
  EXPECT_EQ(KnownChipColumns(table.rows[3]), (TextList{"1820-2105", "CPU ROM", "0000", "", "", "source"}));
  // A block without a part number is offered under a name of its model, block and bank.
  EXPECT_EQ(KnownChipColumns(table.rows[1]).front(), "33C-0400");
}

// The definition's line fields: ROM name, model, ROM start, size, RAM start,
// size, IF goto, BS at start, BS code, volts, note, toggle, reset, ROM 0.
TEST(KnownChipDefinition, MapsEachKindOfRow) {
  struct Case {
    KnownChip chip;
    DefinitionRecord expected;
  };
  // Every known chip's definition shares these fields: IF goto set, bank switch code 230, volts
  // set, note known chip, and toggle and reset clear. Only the id, model, addresses, sizes, BS at
  // start and ROM 0 vary.
  auto record = [](std::string id, std::string model, std::string romStart, std::string romSize,
                   std::string ramStart, std::string ramSize, bool initBS, bool rom0) {
    DefinitionRecord r;
    r.id = std::move(id);
    r.calcModel = std::move(model);
    r.romStart = HexField(std::move(romStart));
    r.romSize = HexField(std::move(romSize));
    r.ramStart = HexField(std::move(ramStart));
    r.ramSize = HexField(std::move(ramSize));
    r.ifGoto = FlagField::Of(true);
    r.initBS = FlagField::Of(initBS);
    r.codeBS = HexField("230");
    r.volts = FlagField::Of(true);
    r.note = "known chip";
    r.bsToggle = FlagField::Of(false);
    r.reset1014 = FlagField::Of(false);
    r.rom0 = FlagField::Of(rom0);
    return r;
  };
  // A bank-1 row starts at its address plus 10000, so 400 becomes 10400, and sets BS at start,
  // while a bank-0 row keeps its address. A ROM/anode driver sets ROM 0. A block without a part is
  // named from its model and four-digit start, with -1 added for bank 1.
  const std::vector<Case> cases = {
      {{"25", "1818-0153", ChipKind::RomAnodeDriver, 0, 0x400, ChipBank::None, 0, 0, kHashA, WordsFrom::Dump},
       record("1818-0153", "25", "0", "400", "0", "0", false, true)},
      {{"67", "1818-0232", ChipKind::RomRam, 0xC00, 0x400, ChipBank::None, 0x20, 0x10, "", WordsFrom::Source},
       record("1818-0232", "67", "C00", "400", "20", "10", false, false)},
      {{"97", "1818-0229", ChipKind::RomRam, 0x400, 0x400, ChipBank::One, 0x20, 0x10, kHashA, WordsFrom::Dump},
       record("1818-0229", "97", "10400", "400", "20", "10", true, false)},
      {{"97", "1818-0550", ChipKind::RomRam, 0x400, 0x400, ChipBank::Zero, 0, 0x10, kHashA, WordsFrom::Dump},
       record("1818-0550", "97", "400", "400", "0", "10", false, false)},
      {{"37E", "1820-2122", ChipKind::CpuRom, 0, 0x400, ChipBank::None, 0, 0, "", WordsFrom::Unknown},
       record("1820-2122", "37E", "0", "400", "0", "0", false, false)},
      {{"34C", "", ChipKind::RomRam, 0x800, 0x400, ChipBank::One, 0x30, 0x10, kHashA, WordsFrom::Source},
       record("34C-0800-1", "34C", "10800", "400", "30", "10", true, false)},
      {{"33C", "", ChipKind::RomRam, 0x400, 0x400, ChipBank::None, 0, 0, kHashA, WordsFrom::Source},
       record("33C-0400", "33C", "400", "400", "0", "0", false, false)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KnownChipDefinition(c.chip), c.expected) << c.chip.part;
  }
}

// Words of our own making, and a table that holds the hashes of some of their blocks.
std::vector<std::uint16_t> MadeUpWords(std::size_t count, unsigned seed) {
  // Ten-bit words, masked with 3FF, from a fixed pattern whose seed shifts every word by seed
  // times 101, so each run gives the same words for a seed.
  std::vector<std::uint16_t> words(count);
  for (std::size_t i = 0; i < count; ++i) words[i] = static_cast<std::uint16_t>((i * 37 + seed * 101) & 0x3FF);
  return words;
}

// The SHA-256 of count words starting at index from, in the form a row's hash column holds.
std::string HashOf(const std::vector<std::uint16_t>& words, std::size_t from, std::size_t count) {
  return WordsSha256(std::span<const std::uint16_t>(words).subspan(from, count));
}

KnownChip Row(std::string model, std::string part, std::int32_t start, std::int32_t words, ChipBank bank,
              std::string hash) {
  return {std::move(model), std::move(part), ChipKind::Rom, start, words, bank, 0, 0, std::move(hash), WordsFrom::Dump};
}

struct Found {
  std::string part;
  std::int32_t first;
  bool matches;
  bool operator==(const Found&) const = default;
};

std::vector<Found> Summary(const std::vector<PublicImageCheck>& checks) {
  std::vector<Found> found;
  for (const PublicImageCheck& check : checks) found.push_back({check.chip->part, check.first, check.matches});
  return found;
}

// A row is checked only when it has a hash and lies wholly inside the read, from first to first
// plus the word count. NOHASH has no hash, and P0E00 ends at 1200, past 1000. Below 10000 only
// bank-0 rows and rows of no bank are checked. From 10000, bank-1 rows and rows of no bank are
// checked, the latter at their address plus 10000.
TEST(PublicImages, FindsTheRowsInsideTheReadInItsBankAndTellsWhichMatch) {
  // A read of 0000-0FFF: block 0400 matches, block 0800 is of other words,
  // block 0C00 of bank 0 matches, its bank 1 partner is not looked at.
  const std::vector<std::uint16_t> chip = MadeUpWords(0x1000, 1);
  const std::vector<std::uint16_t> other = MadeUpWords(0x400, 2);
  const std::vector<std::uint16_t> secondBank = MadeUpWords(0x400, 3);
  const std::vector<KnownChip> rows = {
      Row("25", "NOHASH", 0x000, 0x400, ChipBank::None, ""),
      Row("25", "P0400", 0x400, 0x400, ChipBank::None, HashOf(chip, 0x400, 0x400)),
      Row("25", "P0800", 0x800, 0x400, ChipBank::None, HashOf(other, 0, 0x400)),
      Row("97", "P0C00B0", 0xC00, 0x400, ChipBank::Zero, HashOf(chip, 0xC00, 0x400)),
      Row("97", "P0C00B1", 0xC00, 0x400, ChipBank::One, HashOf(secondBank, 0, 0x400)),
      Row("97", "P0E00", 0xE00, 0x400, ChipBank::None, HashOf(chip, 0xE00, 0x200)),  // reaches past the read
  };
  EXPECT_EQ(Summary(CheckPublicImages(rows, 0, chip)),
            (std::vector<Found>{{"P0400", 0x400, true}, {"P0800", 0x800, false}, {"P0C00B0", 0xC00, true}}));

  // A read of one block: only the rows that lie inside it.
  const std::vector<std::uint16_t> block(chip.begin() + 0x400, chip.begin() + 0x800);
  EXPECT_EQ(Summary(CheckPublicImages(rows, 0x400, block)), (std::vector<Found>{{"P0400", 0x400, true}}));
  // A read starting at 401 begins after P0400's first word, and a read of 3FF words ends one short
  // of its last, so neither finds a row.
  EXPECT_TRUE(CheckPublicImages(rows, 0x401, block).empty());
  EXPECT_TRUE(CheckPublicImages(rows, 0x400, std::span(block).first(0x3FF)).empty());

  // The same addresses in the second bank: the bank-1 chip and the rows of no bank, numbered from 10000.
  EXPECT_EQ(Summary(CheckPublicImages(rows, 0x10C00, secondBank)), (std::vector<Found>{{"P0C00B1", 0x10C00, true}}));
  EXPECT_EQ(Summary(CheckPublicImages(rows, 0x10400, block)), (std::vector<Found>{{"P0400", 0x10400, true}}));
  EXPECT_TRUE(CheckPublicImages(rows, 0, {}).empty());
}

// Rows with the same hash each report a match, in the order of the rows, so one image matches
// every part it stands for.
TEST(PublicImages, OneImageUnderTwoPartsMatchesBoth) {
  const std::vector<std::uint16_t> words = MadeUpWords(0x400, 4);
  const std::vector<KnownChip> rows = {Row("67", "1818-0550", 0x400, 0x400, ChipBank::Zero, HashOf(words, 0, 0x400)),
                                       Row("97", "1818-0550", 0x400, 0x400, ChipBank::Zero, HashOf(words, 0, 0x400)),
                                       Row("97", "1818-0228", 0x400, 0x400, ChipBank::Zero, HashOf(words, 0, 0x400))};
  EXPECT_EQ(Summary(CheckPublicImages(rows, 0x400, words)),
            (std::vector<Found>{{"1818-0550", 0x400, true}, {"1818-0550", 0x400, true}, {"1818-0228", 0x400, true}}));
}

#ifdef VANTREL_KNOWN_CHIPS_FILE
// Each row's definition must pass the dialog's checks against the rows added before it, and it
// must come back unchanged from the dialog's fields.
TEST(ShippedKnownChips, LoadsWholeAndEveryPartIsADefinitionTheDialogTakes) {
  std::string text;
  ASSERT_TRUE(ReadWholeFile(VANTREL_KNOWN_CHIPS_FILE, text));
  const KnownChipTable table = ReadKnownChips(text);
  EXPECT_TRUE(table.log.empty()) << table.log.front();
  EXPECT_EQ(table.rows.size(), 72u);

  const std::regex hash("^[0-9a-f]{64}$");
  std::set<std::string> models;
  DefinitionList added;
  for (const KnownChip& chip : table.rows) {
    models.insert(chip.model);
    if (!chip.sha256.empty()) {
      EXPECT_TRUE(std::regex_match(chip.sha256, hash)) << chip.part;
    }
    // Every row can be added beside every other one, a block without a part
    // number under its made name too: the dialog's checks,
    // the duplicate check among them, pass on each definition unchanged.
    const DefinitionRecord record = KnownChipDefinition(chip);
    ChipFields fields = ChipFieldsFromRecord(record);
    const ChipCheck check = CheckData(fields, added, -1);
    EXPECT_TRUE(check.Passed()) << record.id << " " << chip.model << ": " << check.message;
    EXPECT_EQ(ChipRecord(fields), record) << record.id;
    added.push_back(record);
  }
  // aCalcModels holds 18 models, so the 17 here are all of them but the 95C.
  EXPECT_EQ(models.size(), 17u);  // every model of the chip dialog but the 95C
  EXPECT_EQ(models.count("95C"), 0u);
}
#endif

}  // namespace
}  // namespace vantrel
