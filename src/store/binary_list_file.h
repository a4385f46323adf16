#pragma once
// Binary list files: the scrambled text-list format of every data file the
// program keeps (settings, definitions, order, codes, comparison data).
//
// Before scrambling a file holds: "NeWe" CR, the body length in decimal CR,
// then the body (each line followed by CR LF). Every byte of the file is
// XORed with kListFileKey.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_list.h"

namespace vantrel {

// The scrambling key of the file format (iDecryptVal). Changing it makes every
// stored file unreadable.
inline constexpr std::uint8_t iDecryptVal = 0xA5;

// The bytes of a binary list file holding `list` (pure; no file access).
std::string EncodeBinaryList(const TextList& list);

// Parses the bytes of a binary list file into `list` (replaced). Returns true
// when the file is complete; on false `list` is empty.
bool DecodeBinaryList(std::string_view fileBytes, TextList& list);

// Reads one scrambled line from `fileBytes` starting at `I` (advanced past the
// CR). True when a whole line was read, or when nothing was left to read.
bool GetStreamString(std::string_view fileBytes, std::size_t& I, std::string& S);

// Writes `aList` to `sFileName`, replacing the file atomically: on failure the
// previous file is left untouched and the result is false.
bool SaveBinaryFile(const std::string& sFileName, const TextList& aList);

// Loads `sFileName` into `aList`. A missing file (or a folder of that name)
// gives false and leaves `aList` as it was; any other failure gives false with
// `aList` empty.
bool LoadBinaryFile(const std::string& sFileName, TextList& aList);

// Loads the first `maxLines` lines of `sFileName` into `aList`, as
// LoadBinaryFile would give them, reading the file only as far as they go:
// a huge file costs no more than its first lines. The file must be whole as
// for LoadBinaryFile (its header and the body it declares).
bool LoadBinaryFileHead(const std::string& sFileName, std::size_t maxLines, TextList& aList);

// Strips "//" comments, turns TABs into blanks, trims trailing blanks and
// deletes lines left empty.
void DeleteComments(TextList& L);

}  // namespace vantrel
