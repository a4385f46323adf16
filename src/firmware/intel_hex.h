#pragma once
// The reader of the board's firmware files: Intel HEX, 8-bit merged. Program
// memory is addressed in 16-bit words, each stored as two bytes, low byte
// first; the records' address fields are byte addresses.
//
// Every record up to the end is checked whole: hex digits, a length that
// agrees with its byte count, and its checksum. Data records (00) place their
// words at their own address, in any order; an odd byte address, an odd byte
// count or a word given twice differently refuses the file. Start addresses
// (03, 05) carry no words and are passed over. No upper address is ever
// applied: a segment (02) or upper address (04) other than 0 refuses the file,
// except the upper address that ends it.
//
// The file ends at an end record (01), at a type 04 record whose upper address
// ends in 1, or at a data record at byte address 0xE000 or above, where the
// board's boot area lies; a data record below 0xE000 after that last one
// refuses the file, since its words would be lost.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The blank word of the board's program memory.
inline constexpr std::uint16_t iBlank16F = 0x3FFF;
// Byte address from which data records end the file.
inline constexpr int kHexAddressLimit = 0xE000;

// Entry i is the word at word address i; addresses no record covers, below the
// last word read, hold iBlank16F.
using HexWords = std::vector<std::uint16_t>;

// Why a file was refused: the line at fault, counted from 1 (0 when the file
// as a whole is), and the reason in the program's words.
struct HexRefusal {
  std::size_t line = 0;
  std::string reason;
};

// The reason given for a file that could not be read at all.
inline constexpr const char* kHexFileUnreadable = "cannot be read (missing, not a plain file, or too large)";

// "firmware.hex line 18: checksum 3C, expected 3D", or "fug.dat: no end record".
std::string DescribeHexRefusal(std::string_view fileName, const HexRefusal& refusal);

// Field readers of one record line; -1 when a character they need is not a
// hex digit (or is missing).
int getLineType(std::string_view S);     // characters 8-9
int getDataAddress(std::string_view S);  // characters 4-7
int getDataCount(std::string_view S);    // characters 2-3, times two: data characters
int getROMdata(std::string_view S);      // characters 1-4: low byte, then high byte

// Reads the lines of a HEX text into `LHX` (cleared first). True when the text
// ends properly; false when it is refused (LHX is then of no use), and then
// `refusal`, when given, says why.
bool doINHX8M(std::string_view text, HexWords& LHX, HexRefusal* refusal = nullptr);

// Reads the HEX file `sFN`; false when it is missing, unreadable or refused as
// above. Shows nothing: the caller reports.
bool LoadHexFile(const std::string& sFN, HexWords& LHX, HexRefusal* refusal = nullptr);

}  // namespace vantrel
