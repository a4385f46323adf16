#pragma once
// The known chips: the real ROM parts of the calculators, where each lies and
// the SHA-256 of its public ROM image. The program ships the table beside
// itself (known_chips.txt); from it the catalogue adds definitions for the
// user, and a finished read is judged against the public images.
//
// The table's text: one chip a line, ten fields separated by blanks, "-" for
// a field left empty; "#" starts a comment line.
//
//   model part      kind       rom  words bank ram-start ram-size sha256 from
//   25    1818-0154 ROM        400  400   -    -         -        9f3c.. dump+source
//
// kind: ROM, ROM/anode (the ROM that also drives the display), ROM/RAM, or
// CPU-ROM (the Spice processor's own ROM); rom: the first word's address
// within its bank; bank: 0 or 1 for the two chips of a banked pair; from:
// dump, source or dump+source, how the public image's words are known.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/definition_record.h"
#include "platform/text_list.h"

namespace vantrel {

// The table's file in the program folder.
inline constexpr const char* kKnownChipsFile = "known_chips.txt";
// Add Known Chips without a table to offer.
inline constexpr const char* kNoKnownChipsMessage =
    "The known chips table (known_chips.txt beside the program) is missing or holds no chip";
// The note of a definition made from the table.
inline constexpr const char* kKnownChipNote = "known chip";
// The catalogue's form of an address in the second bank.
inline constexpr std::int32_t kSecondBankOffset = 0x10000;

enum class ChipKind { Rom, RomAnodeDriver, RomRam, CpuRom };
enum class ChipBank { None, Zero, One };
enum class WordsFrom { Unknown, Dump, Source, DumpAndSource };

struct KnownChip {
  std::string model;          // one of aCalcModels
  std::string part;           // "1818-0154"; empty for a Spice block that has no part number of its own
  ChipKind kind = ChipKind::Rom;
  std::int32_t romStart = 0;  // within its bank
  std::int32_t words = 0;
  ChipBank bank = ChipBank::None;
  std::int32_t ramStart = 0;  // 0 and 0 where the registers are not known
  std::int32_t ramSize = 0;
  std::string sha256;         // 64 lower-case hexadecimal digits; empty where no public image exists
  WordsFrom wordsFrom = WordsFrom::Unknown;
  bool operator==(const KnownChip&) const = default;
};

struct KnownChipTable {
  std::vector<KnownChip> rows;  // in the order of the text
  TextList log;                 // the lines left out, naming them and why (see below)
};

// A damaged table says what is wrong in a few lines, however long it is:
// the first lines left out each get a log line, the rest one count; a field
// a line quotes is cut after kShownFieldLength characters; a line longer than
// kLongestKnownChipsLine is left out for that (a comment aside).
inline constexpr std::size_t kKnownChipsLinesShown = 10;
inline constexpr std::size_t kShownFieldLength = 80;
inline constexpr std::size_t kLongestKnownChipsLine = 4096;

// The table from its text. A damaged line is left out, as above; the rest
// loads.
KnownChipTable ReadKnownChips(std::string_view text);

// The table in the program folder `sFilePath` (with its separator), read
// piece by piece; false when there is none to read (the table is then
// empty, and its log says so when the file is larger than kMaxDataFileBytes).
bool LoadKnownChips(const std::string& sFilePath, KnownChipTable& table);

// "ROM", "ROM/anode driver", "ROM/RAM", "CPU ROM"
std::string ChipKindText(ChipKind kind);

// "1818-0154 (25)"; a Spice block without a part of its own by its model
// and kind: "a 33C ROM/RAM block (no part number)".
std::string KnownChipName(const KnownChip& chip);

// The rows of one model, in table order.
std::vector<KnownChip> KnownChipsOfModel(const std::vector<KnownChip>& rows, std::string_view model);

// The model has chips in two banks.
bool ModelHasBanks(const std::vector<KnownChip>& rows, std::string_view model);

// The models that have a row, in the chip dialog's order.
TextList ModelsWithParts(const std::vector<KnownChip>& rows);

// Add Known Chips shows a part in these columns.
inline constexpr std::array<const char*, 6> kKnownChipColumns = {"Part", "Kind", "ROM start", "Bank", "RAM",
                                                                 "Public image"};
// "1818-0229", "ROM/RAM", "0400", "1", "20, 10 registers", "dump and source"
TextList KnownChipColumns(const KnownChip& chip);

// The ROM name of a row's definition: its part, or for a block without one
// its model, block and bank, as the chip dialog accepts a name: "34C-0800-1",
// "33C-0400".
std::string KnownChipRomName(const KnownChip& chip);

// The definition a row stands for: its ROM name (KnownChipRomName) and model,
// ROM and RAM as the table has them (the second bank's start raised by
// 10000), the IF-goto architecture, "ROM 0 Type" for the chip that drives the
// display, the bank toggle 230 for a banked pair (switched at start for bank
// 1), the note "known chip", and the chip dialog's defaults for the rest.
DefinitionRecord KnownChipDefinition(const KnownChip& chip);

// A row with a public image whose words a read covers.
struct PublicImageCheck {
  const KnownChip* chip = nullptr;
  std::int32_t first = 0;  // the address of its first word, as the read numbers it
  bool matches = false;    // the read's words there are those of the public image
};

// Every row with a hash whose words lie inside the read of `words` from
// `romStart` (an address of the second bank from 10000 on): a row of a bank
// only in a read of that bank, a row of no bank in either. In table order.
std::vector<PublicImageCheck> CheckPublicImages(const std::vector<KnownChip>& rows, std::int32_t romStart,
                                                std::span<const std::uint16_t> words);

// The rows whose public image is exactly `words`, wherever the words were read.
std::vector<const KnownChip*> KnownChipsWithWords(const std::vector<KnownChip>& rows,
                                                  std::span<const std::uint16_t> words);

}  // namespace vantrel
