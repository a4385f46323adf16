#pragma once
// The reader of the board's firmware files: Intel HEX, 8-bit merged. Program
// memory is addressed in 16-bit words, each stored as two bytes, low byte
// first; the records' address fields are byte addresses.
//
// Only three kinds of record matter: end of file (01), extended linear
// address (04, only to end the file when its upper address is 1), and data
// (every other type, 02, 03 and 05 too). Checksums are never verified and no
// upper address is ever applied. A data record at byte address 0xE000 or
// above ends the file: the board's boot area lies there.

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

// Field readers of one record line; -1 when a character they need is not a
// hex digit (or is missing).
int getLineType(std::string_view S);     // characters 8-9
int getDataAddress(std::string_view S);  // characters 4-7
int getDataCount(std::string_view S);    // characters 2-3, times two: data characters
int getROMdata(std::string_view S);      // characters 1-4: low byte, then high byte

// Reads the lines of a HEX text into `LHX` (cleared first). True when the text
// ends properly: an end record, a type 04 record with upper address 1, or a
// data record at 0xE000 or above; false on any malformed line before that
// (LHX is then of no use).
bool doINHX8M(std::string_view text, HexWords& LHX);

// Reads the HEX file `sFN`; false when it is missing, unreadable or malformed
// as above. Shows nothing: the caller reports.
bool LoadHexFile(const std::string& sFN, HexWords& LHX);

}  // namespace vantrel
