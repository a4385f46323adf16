// Comparison data read from the files other tools keep: each format, the
// bank prefix, the block rule and every refusal, on small files of our own
// making; and every file the Export writes read back word for word.

#include "readout/word_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "readout/identify_chip.h"
#include "readout/word_export.h"
#include "readout/word_text.h"
#include "readout_fixtures.h"

namespace vantrel {
namespace {

using fixtures::MadeUpRead;
using fixtures::MadeUpWords;

// A definition of 0x400 words starting at 0x400, in bank 0.
constexpr ImportTarget kBlock400{0x400, 0x400};

// Prints the prefix, then address and word as four-digit octal: ("[1]", 0x400, 1) gives
// "[1]2000:0001".
std::string OctalLine(std::string_view prefix, std::uint32_t address, std::uint32_t word) {
  char line[40];
  std::snprintf(line, sizeof line, "%.*s%04o:%04o", static_cast<int>(prefix.size()), prefix.data(), address, word);
  return line;
}

// An object file of `words` from `first`, one line a word.
std::string ObjFile(std::uint32_t first, const std::vector<std::uint16_t>& words, std::string_view prefix = "") {
  // Addresses count up from first, so a gap needs two calls, as the dump test does.
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += OctalLine(prefix, first + static_cast<std::uint32_t>(i), words[i]) + "\n";
  return text;
}

// Uses the export's own binary writer, so the test files match what Export writes.
std::string BinFile(const std::vector<std::uint16_t>& words) { return BinBytes(MadeUpRead(words)); }

std::string TextFile(const std::vector<std::uint16_t>& words) {
  std::string text;
  // Each line is WordText of one word ended by CRLF, so the reader must accept CRLF.
  for (const std::uint16_t word : words) text += WordText(word) + "\r\n";
  return text;
}

std::string LowerCase(std::string text) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 0x7F.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::uint16_t> Slice(const std::vector<std::uint16_t>& words, std::size_t first, std::size_t count) {
  // first + count must not pass words.size(); there is no bounds check.
  return {words.begin() + static_cast<std::ptrdiff_t>(first), words.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

TEST(WordImportTest, EachFormatGivesTheBlockOfTheRomStart) {
  // Covers addresses 0000-0FFF, the whole 12-bit space of one bank.
  const std::vector<std::uint16_t> image = MadeUpWords(0x1000, 21);  // addresses 0000-0FFF
  const std::vector<std::uint16_t> block = Slice(image, 0x400, 0x400);
  const std::vector<std::uint16_t> half = Slice(image, 0xC00, 0x200);
  struct Case {
    const char* what;
    std::string bytes;
    ImportTarget target;
    ImportFormat format;
    std::vector<std::uint16_t> words;
    unsigned bank;
  };
  // The last four words are zero, so a reader that drops trailing zeros would return a shorter
  // block.
  std::vector<std::uint16_t> endsInZeros = block;
  std::fill(endsInZeros.end() - 4, endsInZeros.end(), 0);
  // The first data line starts at byte 11, after "# made up\n\n", and is 13 characters long.
  // find('\n', 20) therefore finds its end at byte 24, and the trailing comment goes there.
  std::string commented = "# made up\n\n" + ObjFile(0x400, block, "[01]");
  commented.insert(commented.find('\n', 20), "   # the first word");
  const std::vector<Case> cases = {
      {"obj, the whole space", ObjFile(0, image), kBlock400, ImportFormat::Obj, block, 0},
      {"obj, comments, blank lines, both banks", commented, kBlock400, ImportFormat::Obj, block, 0},
      {"obj, second bank", ObjFile(0, MadeUpWords(0x1000, 5), "[0]") + ObjFile(0, image, "[1]"), {0x10400, 0x400},
       ImportFormat::Obj, block, 1},
      {"obj, words without prefix are in every bank", ObjFile(0x400, block), {0x10400, 0x400}, ImportFormat::Obj, block, 1},
      {"obj, a word given twice alike", ObjFile(0x400, block) + OctalLine("[0]", 0x400, block[0]), kBlock400,
       ImportFormat::Obj, block, 0},
      {"bin of the definition's count starts at the ROM start", BinFile(block), kBlock400, ImportFormat::Bin, block, 0},
      {"bin of another count is an image from 0", BinFile(Slice(image, 0, 0x800)), kBlock400, ImportFormat::Bin, block, 0},
      {"hex from the ROM start", IntelHexText(MadeUpRead(block, "67", 0x400)), kBlock400, ImportFormat::Hex, block, 0},
      {"hex of a second-bank read", IntelHexText(MadeUpRead(block, "67", 0x10400)), {0x10400, 0x400}, ImportFormat::Hex,
       block, 1},
      {"text of the definition's count", TextFile(block), kBlock400, ImportFormat::Text, block, 0},
      {"text image from 0, lower case, blanks", " \n" + LowerCase(TextFile(Slice(image, 0, 0x800))) + "\n  \n", kBlock400,
       ImportFormat::Text, block, 0},
      {"512 words at C00", BinFile(half), {0xC00, 0x200}, ImportFormat::Bin, half, 0},
      {"a definition in mid-block takes its block from the start", ObjFile(0, image), {0x500, 0x300}, ImportFormat::Obj,
       block, 0},
      {"two blocks", TextFile(Slice(image, 0, 0x800)), {0, 0x800}, ImportFormat::Text, Slice(image, 0, 0x800), 0},
      {"obj after a UTF-8 mark", "\xEF\xBB\xBF" + ObjFile(0x400, block), kBlock400, ImportFormat::Obj, block, 0},
      {"hex after a UTF-8 mark", "\xEF\xBB\xBF" + IntelHexText(MadeUpRead(block, "67", 0x400)), kBlock400,
       ImportFormat::Hex, block, 0},
      {"text after a UTF-8 mark", "\xEF\xBB\xBF" + TextFile(block), kBlock400, ImportFormat::Text, block, 0},
      {"bin whose last words are 000", BinFile(endsInZeros), kBlock400, ImportFormat::Bin, endsInZeros, 0},
      {"bin of one word in a text's bytes", std::string("@\0", 2), {0x400, 1}, ImportFormat::Bin, {0x040}, 0},
  };
  // The cases are: unprefixed obj lines count for both banks, and a word given twice with the same
  // value is accepted. A binary of the definition's count starts at the ROM start, and one of
  // another count is an image from 0. The two bytes "@\0" make the word 0x040.
  for (const Case& c : cases) {
    ImportRefusal refusal;
    const std::optional<ImportedWords> imported = ImportWords(c.bytes, c.target, refusal);
    // On failure the message names the refusal, so a broken case says why it was refused.
    ASSERT_TRUE(imported) << c.what << ": " << DescribeHexRefusal("f", refusal);
    EXPECT_EQ(imported->format, c.format) << c.what;
    EXPECT_EQ(imported->bank, c.bank) << c.what;
    // first is the ROM start within its bank, rounded down to a 0x400 block: 0x10400 gives 0x400,
    // 0x500 gives 0x400 and 0xC00 stays 0xC00.
    EXPECT_EQ(imported->first, c.target.romStart % 0x10000 / 0x400 * 0x400) << c.what;
    EXPECT_EQ(imported->words, c.words) << c.what;
  }
}

TEST(WordImportTest, RefusalsNameTheLineAndTheReason) {
  const std::vector<std::uint16_t> block = MadeUpWords(0x400, 8);
  const std::string good = ObjFile(0x400, block);
  std::string missing = good;
  // Removes the line "2007:wwww" and its newline, 10 characters, so address 0407 has no word.
  missing.erase(missing.find(OctalLine("", 0x407, block[7])), 10);
  std::string hexBadSum = IntelHexText(MadeUpRead(block));
  // The first record's last checksum digit is changed to another digit, so that line's sum no
  // longer comes to 0.
  char& lastDigit = hexBadSum[hexBadSum.find('\n') - 1];
  lastDigit = lastDigit == '0' ? '1' : '0';
  std::vector<std::uint16_t> high = block;
  // 0x400 is the first value above 10 bits; word 3 holds it.
  high[3] = 0x400;
  struct Case {
    const char* what;
    std::string bytes;
    ImportTarget target;
    std::string described;
  };
  const std::vector<Case> cases = {
      {"obj line of another form", good + "0000:0001 x\n", kBlock400, "f line 1025: not of the form AAAA:WWWW in octal"},
      {"obj digit 8", "0400:0008\n", kBlock400, "f line 1: not of the form AAAA:WWWW in octal"},
      {"obj word above 3FF", "# c\n0400:2000\n", kBlock400, "f line 2: word 2000 (octal) is above 3FF"},
      {"obj address beyond", "10000:0001\n", kBlock400, "f line 1: address 10000 (octal) lies beyond the 12-bit space"},
      {"obj huge numbers", "777777777777777:0\n", kBlock400, "f line 1: address 777777777 (octal) lies beyond the 12-bit space"},
      {"obj given twice", good + OctalLine("[1]", 0x400, block[0] ^ 1), kBlock400,
       "f line 1025: address 2000 (octal) (bank 1) is given twice with different words"},
      {"obj bank prefix", "[2]0400:0001\n", kBlock400, "f line 1: a bank prefix is \"[0]\", \"[1]\" or \"[01]\""},
      {"obj empty prefix", "[]0400:0001\n", kBlock400, "f line 1: a bank prefix is \"[0]\", \"[1]\" or \"[01]\""},
      {"obj missing word", missing, kBlock400, "f: no word for address 0407 (bank 0)"},
      {"obj words of the other bank only", ObjFile(0x400, block, "[0]"), {0x10400, 0x400}, "f: no word for address 0400 (bank 1)"},
      {"text word above 3FF", "3FF\n400\n", kBlock400, "f line 2: word 400 is above 3FF"},
      {"text of another form", "3FF\n0x12\n", kBlock400, "f line 2: not a word of hex digits"},
      {"text short of the block", TextFile(Slice(block, 0, 0x3FF)), kBlock400, "f: no word for address 0400 (bank 0)"},
      {"text beyond the space", TextFile(MadeUpWords(0x1001, 1)), kBlock400,
       "f line 4097: address 1000 lies beyond the 12-bit space"},
      {"bin word above 3FF", BinFile(high), kBlock400, "f: word 0400 (word 3) is above 3FF"},
      {"bin odd", std::string("\x01\x02\x03", 3), kBlock400, "f: 3 bytes, an odd count: a word takes 2"},
      {"bin beyond the space", BinFile(MadeUpWords(0x1001, 3)), kBlock400,
       "f: address 1000 (word 4096) lies beyond the 12-bit space"},
      {"hex checksum", hexBadSum, kBlock400, "f line 1: checksum"},
      {"hex word above 3FF", IntelHexText(MadeUpRead(high)), kBlock400, "f line 1: word 0400 is above 3FF"},
      {"hex beyond the space", IntelHexText(MadeUpRead(MadeUpWords(0x1000, 2))), kBlock400,
       "f line 385: address 1000 lies beyond the 12-bit space"},
      {"hex without end", ":0400000032020103C4\n", kBlock400, "f: no end record"},
      {"empty", "", kBlock400, "f: the file holds no words"},
      {"a UTF-8 mark alone", "\xEF\xBB\xBF", kBlock400, "f: the file holds no words"},
      {"erased", std::string(2048, '\xFF'), kBlock400, "f: every byte FF: an erased or empty image"},
      {"obj and a NUL", good + std::string(1, '\0'), kBlock400,
       "f: a NUL byte after the text, at byte " + std::to_string(good.size() + 1) + ": no text holds one"},
      {"hex and NULs after a UTF-8 mark", "\xEF\xBB\xBF" + IntelHexText(MadeUpRead(block)) + std::string(3, '\0'),
       kBlock400,
       "f: a NUL byte after the text, at byte " + std::to_string(3 + IntelHexText(MadeUpRead(block)).size() + 1) +
           ": no text holds one"},
      {"a word of text that a NUL follows", "3FF\n" + std::string(1, '\0'), kBlock400,
       "f: a NUL byte after the text, at byte 5: no text holds one"},
      {"blank lines only", "\r\n \n\t\n", kBlock400, "f: the file holds no words"},
      {"definition beyond the space", good, {0x1C00, 0x400}, "f: the definition's words 1C00-1FFF do not lie within the 12-bit space"},
      {"definition running over the end", good, {0xE00, 0x400}, "f: the definition's words 0E00-11FF do not lie within the 12-bit space"},
  };
  // Only the start of each message is compared, so text that follows the reason does not fail a
  // case.
  for (const Case& c : cases) {
    ImportRefusal refusal;
    EXPECT_FALSE(ImportWords(c.bytes, c.target, refusal)) << c.what;
    EXPECT_EQ(DescribeHexRefusal("f", refusal).substr(0, c.described.size()), c.described) << c.what;
  }
}

// Every file the Export writes, of either bank, any ROM start and any length
// the board reads, gives the read's words back; a chip that starts inside its
// block gets the block's lines before it filled.
TEST(WordImportTest, ExportThenImportGivesTheWordsBack) {
  // The starts cover both banks and offsets inside a block, such as 0x200 and 0x600; 0x3FF checks
  // a count that is not a whole block.
  for (const std::int32_t romStart : {0x0, 0x200, 0x400, 0x600, 0xA00, 0xC00, 0xE00, 0x10000, 0x10400, 0x10600, 0x10E00}) {
    for (const std::int32_t count : {0x200, 0x400, 0x800, 0x3FF}) {
      // Skips pairs that run past 0x1000 within the bank, such as 0xE00 with 0x400 words.
      if (romStart % 0x10000 + count > 0x1000) continue;
      const FinishedRead read = MadeUpRead(MadeUpWords(static_cast<std::size_t>(count), 30u + static_cast<unsigned>(count)),
                                           "34C", romStart);
      // The chip's offset inside its 0x400 block: 0x10600 gives 0x200, and 0x400 gives 0.
      const auto inBlock = static_cast<std::uint32_t>(romStart % 0x400);
      for (const ExportFormat format : {ExportFormat::Obj, ExportFormat::Bin, ExportFormat::Hex}) {
        SCOPED_TRACE(std::to_string(romStart) + " " + std::to_string(count) + " " + std::to_string(static_cast<int>(format)));
        ImportRefusal refusal;
        const std::optional<ImportedWords> imported = ImportWords(ExportBytes(read, format), {romStart, count}, refusal);
        ASSERT_TRUE(imported) << refusal.reason;
        EXPECT_EQ(imported->bank, romStart >= 0x10000 ? 1u : 0u);
        // The import starts at the block start and marks the words before the ROM start as filled,
        // so 0x10600 gives first 0x400 and filled 0x200.
        EXPECT_EQ(imported->first, static_cast<std::uint32_t>(romStart % 0x10000) - inBlock);
        EXPECT_EQ(imported->filled, inBlock);
        ASSERT_EQ(imported->words.size(), inBlock + read.words.size());
        EXPECT_EQ(std::vector<std::uint16_t>(imported->words.begin() + inBlock, imported->words.end()), read.words);
        // Only the filled words hold kFillWord; after them come the read's own words, in order.
        EXPECT_TRUE(std::all_of(imported->words.begin(), imported->words.begin() + inBlock,
                                [](std::uint16_t word) { return word == kFillWord; }));
      }
    }
  }
}

// A file that gives some of the block's words before the ROM start, but not
// all, is an image with a gap, not a chip's own words.
TEST(WordImportTest, AFileWithSomeWordsBeforeTheRomStartMustGiveThemAll) {
  const std::vector<std::uint16_t> words = MadeUpWords(0x500, 9);
  // The words run 0100-05FF, and the target 0x200 lies in block 0000-03FF. The file gives
  // 0100-01FF before the start, but not 0000-00FF, so the refusal names 0000.
  std::string obj = ObjFile(0x100, words);
  ImportRefusal refusal;
  EXPECT_FALSE(ImportWords(obj, {0x200, 0x400}, refusal));
  EXPECT_EQ(DescribeHexRefusal("f", refusal), "f: no word for address 0000 (bank 0)");
}

// A dump for Identify: the first whole block, the words of the whole file,
// its first gap; refused with where its words end when no block is whole.
TEST(WordImportTest, ADumpGivesItsFirstWholeBlockAndSaysWhatItLeavesOut) {
  const std::vector<std::uint16_t> image = MadeUpWords(0x1000, 12);
  // Word 0123 is left out: 0x123 words from 0, then 0x2DC words from 0x124, which end at 03FF.
  std::string gapped = ObjFile(0, Slice(image, 0, 0x123)) + ObjFile(0x124, Slice(image, 0x124, 0x2DC));
  struct Case {
    const char* what;
    std::string bytes;
    std::uint32_t first;
    unsigned bank;
    std::size_t fileWords;
    std::vector<std::string> lines;
  };
  // Two whole blocks use the first and name the total; after 0000-03FF the next word given is
  // 0500, so the first gap is 0400, and 0x400 + 0x100 gives 1280 words.
  const std::vector<Case> cases = {
      {"one block at 400", ObjFile(0x400, Slice(image, 0x400, 0x400)), 0x400, 0, 0x400, {}},
      {"one block of bank 1", ObjFile(0x400, Slice(image, 0x400, 0x400), "[1]"), 0x400, 1, 0x400, {}},
      {"two blocks", BinFile(Slice(image, 0, 0x800)), 0, 0, 0x800,
       {"Identify: compares the 1024 words 0000-03FF (bank 0) of the 2048 words the dump holds"}},
      {"a block and words after a gap", ObjFile(0, Slice(image, 0, 0x400)) + ObjFile(0x500, Slice(image, 0x500, 0x100)),
       0, 0, 0x500,
       {"Identify: the dump's first gap is at 0400 (bank 0)",
        "Identify: compares the 1024 words 0000-03FF (bank 0) of the 1280 words the dump holds"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImportRefusal refusal;
    const std::optional<DumpWords> dump = ImportDump(c.bytes, refusal);
    ASSERT_TRUE(dump) << refusal.reason;
    EXPECT_EQ(dump->block.first, c.first);
    EXPECT_EQ(dump->block.bank, c.bank);
    // Whatever the bank, the block's words must equal the image at its first address.
    EXPECT_EQ(dump->block.words, Slice(image, c.first, 0x400));
    EXPECT_EQ(dump->fileWords, c.fileWords);
    // A single whole block with no gap writes no lines.
    EXPECT_EQ(DumpLines(*dump), TextList(c.lines.begin(), c.lines.end()));
  }

  const struct {
    const char* what;
    std::string bytes;
    std::string described;
  } refused[] = {
      {"a gap in the block", gapped, "f: no 1024-word block is whole: the words 0000-0122 (bank 0) end at the first gap, 0123"},
      {"fewer words than a block", BinFile(Slice(image, 0, 0x200)),
       "f: no 1024-word block is whole: the file gives only the words 0000-01FF (bank 0)"},
      {"a line of another form", "0400:0008\n", "f line 1: not of the form AAAA:WWWW in octal"},
  };
  // A dump is refused when no block is whole: gapped stops at 0122, and 0x200 words end at 01FF. A
  // malformed line is refused as it is by ImportWords.
  for (const auto& c : refused) {
    ImportRefusal refusal;
    EXPECT_FALSE(ImportDump(c.bytes, refusal)) << c.what;
    EXPECT_EQ(DescribeHexRefusal("f", refusal), c.described) << c.what;
  }
}

}  // namespace
}  // namespace vantrel
