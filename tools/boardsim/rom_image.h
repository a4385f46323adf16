#pragma once
// The ROM images the simulated board holds: the words of one chip, by the
// address where the chip starts. An address above FFFF hex lies in the second
// bank, which the board reaches by a bank switch at the start of a read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::boardsim {

inline constexpr std::uint16_t kLargestWord = 0x3FF;  // ten bits
inline constexpr std::uint32_t kLargestRomStart = 0x1FFFF;

struct RomImage {
  std::uint32_t start = 0;
  std::vector<std::uint16_t> words;

  bool operator==(const RomImage&) const = default;
};

// The words of an image file: a comparison (.hfl) file, or plain text with one
// hexadecimal word (at most 3FF) a line; blank lines are skipped. Throws
// std::runtime_error naming the line that is not a word.
std::vector<std::uint16_t> ParseRomWords(std::string_view fileBytes);

// The bytes of the image file `path`. Throws std::runtime_error when it
// cannot be read.
std::string ReadRomImageFile(const std::string& path);

// The chip at `start` of the image file `name`, a text of words, whose
// bytes are `fileBytes`. Throws std::runtime_error saying what is wrong with
// the file.
RomImage TextRomImage(std::uint32_t start, std::string_view fileBytes, const std::string& name);

// Reads the image file `path`, a text of words, for the chip at `start`. Throws
// std::runtime_error saying what is wrong with the file.
RomImage LoadRomImage(std::uint32_t start, const std::string& path);

// The image a read asks for: the first one in the bank whose words cover
// `address` (the low 12 bits of a chip address, as the program sends them).
// Null when none does.
const RomImage* FindRomImage(const std::vector<RomImage>& images, std::uint16_t address, bool secondBank,
                             std::size_t& offset);

}  // namespace vantrel::boardsim
