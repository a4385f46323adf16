#pragma once
// Intel HEX record lines for tests, with sound checksums unless told.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vantrel::fixtures {

// ":" count address type data checksum, upper-case digits.
inline std::string HexRecord(int type, int address, const std::vector<std::uint8_t>& data) {
  char head[16];
  std::snprintf(head, sizeof head, ":%02X%04X%02X", static_cast<unsigned>(data.size()),
                static_cast<unsigned>(address), static_cast<unsigned>(type));
  std::string line = head;
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
  for (std::uint8_t byte : data) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(byte));
    line += digits;
    sum += byte;
  }
  char checksum[3];
  std::snprintf(checksum, sizeof checksum, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return line + checksum;
}

// A data record of whole words at word address `wordAddress`, low byte first.
inline std::string WordRecord(int wordAddress, const std::vector<std::uint16_t>& words) {
  std::vector<std::uint8_t> data;
  for (std::uint16_t word : words) {
    data.push_back(static_cast<std::uint8_t>(word & 0xFF));
    data.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  return HexRecord(0x00, wordAddress * 2, data);
}

inline const std::string kEndRecord = ":00000001FF";

// A whole HEX file of `words` from word address 0, 8 words a line, CR LF.
inline std::string HexFileOf(const std::vector<std::uint16_t>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); i += 8) {
    const std::size_t end = std::min(words.size(), i + 8);
    text += WordRecord(static_cast<int>(i), {words.begin() + static_cast<std::ptrdiff_t>(i),
                                             words.begin() + static_cast<std::ptrdiff_t>(end)}) + "\r\n";
  }
  return text + kEndRecord + "\r\n";
}

}  // namespace vantrel::fixtures
