/*
 * Writes a finished read in the format chosen by file extension: an .obj text of octal
 * address:word lines under a comment header, a raw little-endian .bin, or Intel HEX records built
 * from those same bytes. ExportBytes dispatches on the format, and IntelHexText reuses BinBytes,
 * so the .bin and .hex files carry the same byte order.
 */
#include "readout/word_export.h"

#include "platform/number_text.h"
#include "readout/read_compare.h"
#include "readout/word_import.h"

namespace vantrel {
namespace {

constexpr std::size_t kHexRecordBytes = 16;

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    // Only the text is lowered, so `end` must be given in lower case, as every call here does.
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != end[i]) return false;
  }
  return true;
}

void AppendHexByte(std::string& text, unsigned byte) { text += IntToHex(byte & 0xFFu, 2); }

// One record: count, 16-bit address, type, data, and the checksum that makes
// all its bytes add up to 0.
void AppendRecord(std::string& text, unsigned address, unsigned type, std::string_view data) {
  text.push_back(':');
  // A record at 0010 with data bytes 30 02 sums 02+00+10+00+30+02 = 44 hex, so its checksum byte
  // is BC.
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
  AppendHexByte(text, static_cast<unsigned>(data.size()));
  AppendHexByte(text, address >> 8);
  AppendHexByte(text, address & 0xFF);
  AppendHexByte(text, type);
  for (const char c : data) {
    const unsigned byte = static_cast<unsigned char>(c);
    sum += byte;
    AppendHexByte(text, byte);
  }
  AppendHexByte(text, (0x100 - (sum & 0xFF)) & 0xFF);
  text.push_back('\n');
}

// Octal digits, at least `width` of them.
void AppendOctal(std::string& text, unsigned long long value, int width) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + (value & 7));
    value >>= 3;
  } while (value != 0);
  // Zeros pad only up to width, and wider values keep all their digits: 0x230 with width 4 gives
  // 1060. Twenty-four characters hold the 22 octal digits of any 64-bit value.
  for (; count < width; ++count) digits[count] = '0';
  while (count > 0) text.push_back(digits[--count]);
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(std::string_view fileName) {
  // Upper-case names such as ROM.BIN match too; any other ending gives no format.
  if (EndsWithNoCase(fileName, ".obj")) return ExportFormat::Obj;
  if (EndsWithNoCase(fileName, ".bin")) return ExportFormat::Bin;
  if (EndsWithNoCase(fileName, ".hex")) return ExportFormat::Hex;
  return std::nullopt;
}

std::string ObjText(const FinishedRead& read, bool namesFirstBank) {
  std::string text = "# " + read.chip.sDisplayName + ", model " + read.chip.sCalcModel + ", read " + Iso8601(read.readAt) + ", " +
                     std::to_string(read.words.size()) + " words, SHA-256 " + WordsSha256(read.words) + "\n";
  text.reserve(text.size() + read.words.size() * 15);
  // A second-bank read names its bank, as simulators write it, and keeps
  // its addresses within the bank.
  const bool secondBank = read.chip.iRomStart >= kSecondBankStart;
  // For a second-bank read, addresses count from the bank's start; otherwise they count from the
  // read's own start.
  const std::uint32_t first = static_cast<std::uint32_t>(read.chip.iRomStart) - (secondBank ? kSecondBankStart : 0);
  for (std::size_t i = 0; i < read.words.size(); ++i) {
    if (secondBank) {
      text += "[1]";
    } else if (namesFirstBank) {
      text += "[0]";
    }
    AppendOctal(text, first + i, 4);
    text.push_back(':');
    AppendOctal(text, read.words[i], 4);
    text.push_back('\n');
  }
  return text;
}

std::string BinBytes(const FinishedRead& read) {
  std::string bytes;
  bytes.reserve(read.words.size() * 2);
  for (const std::uint16_t word : read.words) {
    // Low byte first: the word 0x0230 becomes the bytes 30 02.
    bytes.push_back(static_cast<char>(word & 0xFF));
    bytes.push_back(static_cast<char>(word >> 8));
  }
  return bytes;
}

std::string IntelHexText(const FinishedRead& read) {
  const std::string bytes = BinBytes(read);
  std::string text;
  text.reserve(bytes.size() / kHexRecordBytes * 44 + 64);
  unsigned long long segment = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kHexRecordBytes) {
    // Beyond 64 KiB an extended linear address record gives the upper 16 bits.
    if ((at >> 16) != segment) {
      segment = at >> 16;
      const char upper[2] = {static_cast<char>((segment >> 8) & 0xFF), static_cast<char>(segment & 0xFF)};
      AppendRecord(text, 0, 0x04, std::string_view(upper, 2));
    }
    AppendRecord(text, static_cast<unsigned>(at & 0xFFFF), 0x00,
                 std::string_view(bytes).substr(at, kHexRecordBytes));
  }
  // The type-01 end-of-file record closes every file, even one for an empty read.
  AppendRecord(text, 0, 0x01, {});
  return text;
}

std::string ExportBytes(const FinishedRead& read, ExportFormat format, bool namesFirstBank) {
  switch (format) {
    case ExportFormat::Obj: return ObjText(read, namesFirstBank);
    case ExportFormat::Bin: return BinBytes(read);
    case ExportFormat::Hex: return IntelHexText(read);
  }
  // Reached only for a value outside the three formats, giving an empty export.
  return {};
}

}  // namespace vantrel
