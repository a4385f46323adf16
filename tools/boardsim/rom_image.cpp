/*
 * Turns ROM image text into words and finds the image that answers a read. ParseRomWords reads the
 * bytes as a comparison list when DecodeBinaryList accepts them, else as text lines, and parses
 * each trimmed non-blank line as a hex word. TextRomImage and LoadRomImage add the file's name to
 * any error and refuse an image without words. FindRomImage matches the 12-bit address the program
 * sends against each image's start, masked the same way, within the bank that start lies in.
 */
#include "boardsim/rom_image.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/text_list.h"
#include "store/binary_list_file.h"

namespace vantrel::boardsim {

namespace {

// Starts are compared by their low 12 bits only, as the address a read sends has no more.
constexpr std::uint32_t kAddressBits = 0xFFF;  // what the program sends of a start address
// A start above this lies in the second bank.
constexpr std::uint32_t kFirstBankEnd = 0xFFFF;

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A word of at most three hex digits and at most 3FF, or -1.
int ParseWord(std::string_view text) {
  // Three digits at most, so "3FF" gives 1023 and passes, "400" gives 1024 and fails the check
  // below, and "03FF" fails here by length.
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value <= kLargestWord ? value : -1;
}

}  // namespace

std::vector<std::uint16_t> ParseRomWords(std::string_view fileBytes) {
  TextList lines;
  // Bytes that are no comparison list are taken as plain text.
  if (!DecodeBinaryList(fileBytes, lines)) lines = SplitLines(fileBytes);
  std::vector<std::uint16_t> words;
  words.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trimmed(lines[i]);
    if (line.empty()) continue;
    const int word = ParseWord(line);
    if (word < 0) {
      // The line number counts blank lines too, as i runs over all lines.
      throw std::runtime_error("line " + std::to_string(i + 1) + " is \"" + std::string(line) +
                               "\", not a word of at most 3FF hex");
    }
    words.push_back(static_cast<std::uint16_t>(word));
  }
  return words;
}

std::string ReadRomImageFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the ROM image " + path);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

RomImage TextRomImage(std::uint32_t start, std::string_view fileBytes, const std::string& name) {
  RomImage image{start, {}};
  try {
    image.words = ParseRomWords(fileBytes);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("ROM image " + name + ": " + error.what());
  }
  // A file of blank lines only is refused here.
  if (image.words.empty()) throw std::runtime_error("ROM image " + name + " holds no words");
  return image;
}

RomImage LoadRomImage(std::uint32_t start, const std::string& path) {
  return TextRomImage(start, ReadRomImageFile(path), path);
}

const RomImage* FindRomImage(const std::vector<RomImage>& images, std::uint16_t address, bool secondBank,
                             std::size_t& offset) {
  for (const RomImage& image : images) {
    // A start above FFFF belongs to the second bank; images of the other bank are passed over.
    if ((image.start > kFirstBankEnd) != secondBank) continue;
    const std::uint32_t first = image.start & kAddressBits;
    // Testing address >= first before subtracting keeps the unsigned difference from wrapping; an
    // image at 10100 with 20 hex words covers second-bank address 110 at offset 10.
    if (address >= first && address - first < image.words.size()) {
      offset = address - first;
      return &image;
    }
  }
  // No image: the read sends the blank word.
  return nullptr;
}

}  // namespace vantrel::boardsim
