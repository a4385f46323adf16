#pragma once
// Comparison data from the files other tools keep and the Export writes: the
// words of one definition taken from a simulator object file, a binary image,
// an Intel HEX file or a text of hex words. A pure reader over the file's
// bytes; the command around it reads the file and writes the result.
//
// The format is told by the content: bytes that no text holds make a binary
// image; otherwise the first line that holds something decides: ":" at its
// start is Intel HEX, "#", "[" at its start or a ":" inside is an object
// file, anything else a text of hex words.
//
// The words taken run from the start of the 1024-word block that holds the
// definition's ROM start (a comparison file's first line is that address)
// to the definition's last word, in the definition's bank: for a definition
// of one whole block, that block. Every one of those addresses must be in
// the file, but for the words before the ROM start when the file gives none
// of them (a file of the chip's own words, such as the Export of a chip
// that starts inside its block): those lines are kFillWord, which a read of
// the chip never compares.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/intel_hex.h"
#include "readout/finished_read.h"

namespace vantrel {

enum class ImportFormat {
  Obj,   // "AAAA:WWWW" in octal, an optional bank prefix "[0]", "[1]", "[01]"; "#" starts a comment
  Bin,   // two bytes a word, low byte first
  Hex,   // Intel HEX, two bytes a word at byte address 2 x offset from the ROM start
  Text,  // hex words, one a line
};

// The address space of one bank, and the size of the blocks words are
// compared and checked in.
inline constexpr std::uint32_t kAddressSpaceWords = 0x1000;
inline constexpr std::uint32_t kBlockWords = 1024;

// What an import needs of the definition it fills.
struct ImportTarget {
  std::int32_t romStart = 0;  // as the catalogue holds it: 10000 and up is the second bank
  std::int32_t romSize = 0;   // the definition's word count
};

// The line of a word before the ROM start that the file does not give.
inline constexpr std::uint16_t kFillWord = 0;

struct ImportedWords {
  ImportFormat format = ImportFormat::Text;
  unsigned bank = 0;
  std::uint32_t first = 0;           // the address of the first word, within its bank
  std::vector<std::uint16_t> words;  // from `first` on: the comparison file's lines
  std::uint32_t filled = 0;          // the first words, kFillWord, that the file does not give
};

// Why a file was refused: the line (counted from 1; 0 for the file as a
// whole, and for a binary image, whose words the reason names) and the
// reason. DescribeHexRefusal words it: "25-old.obj line 3: word 2000 (octal) is above 3FF".
using ImportRefusal = HexRefusal;

// The words of `target` in `bytes`; no value when the file is refused, and
// then `refusal` says why.
std::optional<ImportedWords> ImportWords(std::string_view bytes, const ImportTarget& target, ImportRefusal& refusal);

// A dump of one chip for Identify, wherever it was read: the first 1024-word
// block of bank 0, then of bank 1, that the file gives whole, as ImportWords
// gives a definition of that block; how many words the file gives in all
// (at distinct addresses of either bank); and the dump's first gap: the
// first address of the block's bank, after the first word there, that the
// file does not give while it gives words after it. Refused as ImportWords
// refuses the file, or, when no block is whole, with where its words end.
struct DumpWords {
  ImportedWords block;
  std::size_t fileWords = 0;
  std::optional<std::uint32_t> firstGap;
};
std::optional<DumpWords> ImportDump(std::string_view bytes, ImportRefusal& refusal);

// "obj", "bin", "hex", "text".
const char* ImportFormatName(ImportFormat format);

// Every word an object file gives, by bank and address within the bank
// (-1 where it gives none), for a reader that takes all of them; no value
// when the file is refused, and then `refusal` says why.
using ObjBanks = std::array<std::vector<std::int16_t>, 2>;
std::optional<ObjBanks> ReadObjBanks(std::string_view bytes, ImportRefusal& refusal);

}  // namespace vantrel
