#include "readout/word_import.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/number_text.h"
#include "platform/text_list.h"

namespace vantrel {
namespace {

constexpr std::uint16_t kHighestWord = 0x3FF;
constexpr unsigned kBanks = 2;
constexpr unsigned kEveryBank = 0b11;
constexpr std::uint32_t kOctalDigitsCap = 0xFFFFFF;  // more than any address or word: stops growing there
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";  // the byte order mark of UTF-8

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Bytes that a text file never holds (the line breaks and blanks aside). A
// binary image holds them in every word's high byte, which is 0 to 3.
bool HoldsBinaryBytes(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\r' && byte != '\n' && !IsBlank(c)) return true;
  }
  return false;
}

// The object file's comment: from "#" to the end of the line.
std::string_view WithoutComment(std::string_view line) {
  const std::size_t hash = line.find('#');
  return Trimmed(hash == std::string_view::npos ? line : line.substr(0, hash));
}

// The value of a run of octal (base 8) or hex (base 16) digits, capped so
// that it never overflows; no value for an empty run or another character.
std::optional<std::uint32_t> DigitsValue(std::string_view digits, std::uint32_t base) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    const int digit = Hex2Decimal(std::string_view(&c, 1));
    if (digit < 0 || static_cast<std::uint32_t>(digit) >= base) return std::nullopt;
    if (value <= kOctalDigitsCap) value = value * base + static_cast<std::uint32_t>(digit);
  }
  return value;
}

std::string OctalText(std::uint32_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + (value & 7)));
    value >>= 3;
  } while (value != 0);
  return digits;
}

// What a file that holds no words of any format is, as a refusal says it;
// nothing for a file that may hold words.
std::optional<std::string> WhatTheFileIs(std::string_view bytes) {
  if (bytes.find_first_not_of("\r\n \t\v\f") == std::string_view::npos) return "the file holds no words";
  if (bytes.find_first_not_of('\xFF') == std::string_view::npos) return "every byte FF: an erased or empty image";
  return std::nullopt;
}

// A text that NUL bytes follow counts as a binary image; when it is none,
// the refusal names the first NUL (byte `skipped` + 1 is the first of
// `bytes`) rather than what a binary image would be refused for.
std::optional<std::string> NulAfterText(std::string_view bytes, std::size_t skipped) {
  const std::size_t textEnd = bytes.find_last_not_of('\0') + 1;
  if (textEnd == 0 || textEnd == bytes.size() || HoldsBinaryBytes(bytes.substr(0, textEnd))) return std::nullopt;
  return "a NUL byte after the text, at byte " + std::to_string(skipped + textEnd + 1) + ": no text holds one";
}

ImportFormat FormatOf(std::string_view bytes) {
  if (HoldsBinaryBytes(bytes)) return ImportFormat::Bin;
  std::size_t position = 0;
  while (position < bytes.size()) {
    const std::string_view line = Trimmed(NextLine(bytes, position));
    if (line.empty()) continue;
    if (line.front() == ':') return ImportFormat::Hex;
    if (line.front() == '#' || line.front() == '[' || line.find(':') != std::string_view::npos) return ImportFormat::Obj;
    return ImportFormat::Text;
  }
  return ImportFormat::Text;
}

// The words of both banks as the file gives them, address by address.
class Image {
 public:
  explicit Image(ImportRefusal& refusal) : refusal_(refusal) {
    for (auto& bank : banks_) bank.assign(kAddressSpaceWords, kNoWord);
  }

  bool Refuse(std::size_t line, std::string reason) {
    refusal_ = {line, std::move(reason)};
    return false;
  }

  // `word` at `address` of every bank in `bankMask`; `address` and `word`
  // are the file's own numbers, and `shown()` words them as the file does
  // ({address, word}), only for a refusal.
  template <typename Shown>
  bool Place(unsigned bankMask, std::uint32_t address, std::uint32_t word, std::size_t line, const Shown& shown) {
    if (address >= kAddressSpaceWords) return Refuse(line, "address " + shown().first + " lies beyond the 12-bit space");
    if (word > kHighestWord) return Refuse(line, "word " + shown().second + " is above 3FF");
    for (unsigned bank = 0; bank < kBanks; ++bank) {
      if ((bankMask & (1u << bank)) == 0) continue;
      std::int16_t& held = banks_[bank][address];
      if (held != kNoWord && held != static_cast<std::int16_t>(word)) {
        return Refuse(line, "address " + shown().first + " (bank " + std::to_string(bank) +
                                ") is given twice with different words");
      }
      held = static_cast<std::int16_t>(word);
    }
    return true;
  }

  // The words from `first` up to `end` of `bank`; refused at the first
  // address the file does not give. A file that gives no word of the block
  // before the ROM start `romAddress` holds the chip's own words (the Export
  // of a chip that starts inside its block): those lines are kFillWord, and
  // `filled` counts them.
  std::optional<std::vector<std::uint16_t>> Take(unsigned bank, std::uint32_t first, std::uint32_t romAddress,
                                                 std::uint32_t end, std::uint32_t& filled) {
    const std::vector<std::int16_t>& given = banks_[bank];
    const bool noneBefore = std::all_of(given.begin() + first, given.begin() + romAddress,
                                        [](std::int16_t word) { return word == kNoWord; });
    filled = noneBefore ? romAddress - first : 0;
    std::vector<std::uint16_t> words(filled, kFillWord);
    words.reserve(end - first);
    for (std::uint32_t address = first + filled; address < end; ++address) {
      if (address >= kAddressSpaceWords || banks_[bank][address] == kNoWord) {
        Refuse(0, "no word for address " + IntToHex(address, 4) + " (bank " + std::to_string(bank) + ")");
        return std::nullopt;
      }
      words.push_back(static_cast<std::uint16_t>(banks_[bank][address]));
    }
    return words;
  }

  const std::array<std::vector<std::int16_t>, kBanks>& Banks() const { return banks_; }
  // How many addresses the file gives, in either bank.
  std::size_t Given() const {
    std::size_t given = 0;
    for (std::uint32_t address = 0; address < kAddressSpaceWords; ++address) {
      if (banks_[0][address] != kNoWord || banks_[1][address] != kNoWord) ++given;
    }
    return given;
  }
  // The run of words of `bank` from the first the file gives: its first
  // address, and the first address after it that the file does not give
  // (kAddressSpaceWords when the run reaches the end); no value for a bank
  // without words.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> FirstRun(unsigned bank) const {
    const std::vector<std::int16_t>& given = banks_[bank];
    const auto first = std::find_if(given.begin(), given.end(), [](std::int16_t word) { return word != kNoWord; });
    if (first == given.end()) return std::nullopt;
    const auto gap = std::find(first, given.end(), kNoWord);
    return std::pair(static_cast<std::uint32_t>(first - given.begin()), static_cast<std::uint32_t>(gap - given.begin()));
  }
  // Whether the file gives a word of `bank` at `address` or after it.
  bool GivesFrom(unsigned bank, std::uint32_t address) const {
    return std::any_of(banks_[bank].begin() + std::min(address, kAddressSpaceWords), banks_[bank].end(),
                       [](std::int16_t word) { return word != kNoWord; });
  }

 private:
  static constexpr std::int16_t kNoWord = -1;
  std::array<std::vector<std::int16_t>, kBanks> banks_;
  ImportRefusal& refusal_;
};

// "[0]2000:0067", "[01]0000:0164", "0000:0164": octal, the banks in brackets.
bool ReadObj(std::string_view bytes, Image& image) {
  std::size_t position = 0;
  std::size_t lineNumber = 0;
  while (position < bytes.size()) {
    ++lineNumber;
    std::string_view line = WithoutComment(NextLine(bytes, position));
    if (line.empty()) continue;
    unsigned banks = kEveryBank;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos || close == 1) return image.Refuse(lineNumber, "a bank prefix is \"[0]\", \"[1]\" or \"[01]\"");
      banks = 0;
      for (const char c : line.substr(1, close - 1)) {
        if (c != '0' && c != '1') return image.Refuse(lineNumber, "a bank prefix is \"[0]\", \"[1]\" or \"[01]\"");
        banks |= 1u << (c - '0');
      }
      line.remove_prefix(close + 1);
    }
    const std::size_t colon = line.find(':');
    const std::optional<std::uint32_t> address =
        colon == std::string_view::npos ? std::nullopt : DigitsValue(line.substr(0, colon), 8);
    const std::optional<std::uint32_t> word =
        colon == std::string_view::npos ? std::nullopt : DigitsValue(line.substr(colon + 1), 8);
    if (!address || !word) return image.Refuse(lineNumber, "not of the form AAAA:WWWW in octal");
    const auto shown = [&] { return std::pair(OctalText(*address) + " (octal)", OctalText(*word) + " (octal)"); };
    if (!image.Place(banks, *address, *word, lineNumber, shown)) return false;
  }
  return true;
}

// Words in the order of their addresses: from the ROM start when there are
// exactly the definition's count of them, otherwise from address 0.
std::uint32_t FirstAddressOf(std::size_t count, const ImportTarget& target, std::uint32_t romAddress) {
  return target.romSize > 0 && count == static_cast<std::size_t>(target.romSize) ? romAddress : 0;
}

bool ReadBin(std::string_view bytes, const ImportTarget& target, unsigned bank, std::uint32_t romAddress, Image& image) {
  if (bytes.size() % 2 != 0) return image.Refuse(0, std::to_string(bytes.size()) + " bytes, an odd count: a word takes 2");
  const std::size_t count = bytes.size() / 2;
  const std::uint32_t first = FirstAddressOf(count, target, romAddress);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t word = static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1]) << 8;
    const std::uint32_t address = first + static_cast<std::uint32_t>(std::min<std::size_t>(i, kAddressSpaceWords));
    const auto shown = [&] {
      const std::string which = " (word " + std::to_string(i) + ")";
      return std::pair(IntToHex(address, 4) + which, IntToHex(word, 4) + which);
    };
    if (!image.Place(1u << bank, address, word, 0, shown)) return false;
  }
  return true;
}

bool ReadText(std::string_view bytes, const ImportTarget& target, unsigned bank, std::uint32_t romAddress, Image& image) {
  std::size_t count = 0;
  for (std::size_t position = 0; position < bytes.size();) count += Trimmed(NextLine(bytes, position)).empty() ? 0 : 1;
  std::uint32_t address = FirstAddressOf(count, target, romAddress);
  std::size_t position = 0;
  std::size_t lineNumber = 0;
  while (position < bytes.size()) {
    ++lineNumber;
    const std::string_view line = Trimmed(NextLine(bytes, position));
    if (line.empty()) continue;
    const std::optional<std::uint32_t> word = DigitsValue(line, 16);
    if (!word) return image.Refuse(lineNumber, "not a word of hex digits");
    const auto shown = [&] { return std::pair(IntToHex(address, 4), std::string(line)); };
    if (!image.Place(1u << bank, address, *word, lineNumber, shown)) return false;
    ++address;
  }
  return true;
}

// The program's own HEX reader checks every record; its data records then
// give their words at (byte address / 2) from the ROM start.
bool ReadHex(std::string_view bytes, unsigned bank, std::uint32_t romAddress, Image& image) {
  HexWords checked;
  HexRefusal refusal;
  if (!doINHX8M(bytes, checked, &refusal)) return image.Refuse(refusal.line, refusal.reason);
  std::size_t position = 0;
  std::size_t lineNumber = 0;
  while (position < bytes.size()) {
    ++lineNumber;
    const std::string_view line = NextLine(bytes, position);
    const int type = getLineType(line);
    if (type == 0x01 || (type == 0x04 && getROMdata(line.substr(9, 4)) != 0)) break;  // where the reader ended
    if (type != 0x00) continue;
    const int wordCount = getDataCount(line) / 4;
    if (getDataAddress(line) >= kHexAddressLimit && wordCount == 0) break;
    const auto offset = static_cast<std::uint32_t>(getDataAddress(line)) / 2;
    for (int i = 0; i < wordCount; ++i) {
      const auto word = static_cast<std::uint32_t>(getROMdata(line.substr(9 + 4 * static_cast<std::size_t>(i), 4)));
      const std::uint32_t address = romAddress + offset + static_cast<std::uint32_t>(i);
      const auto shown = [&] { return std::pair(IntToHex(address, 4), IntToHex(word, 4)); };
      if (!image.Place(1u << bank, address, word, lineNumber, shown)) return false;
    }
  }
  return true;
}

// The words of `bytes` (which begin at byte `skipped` of the file) in
// `image`, read in `format` for `target`; false when the file is refused.
bool ReadImage(std::string_view bytes, std::size_t skipped, const ImportTarget& target, ImportFormat format,
               Image& image) {
  const unsigned bank = target.romStart >= kSecondBankStart ? 1 : 0;
  const auto start = static_cast<std::uint32_t>(target.romStart - (bank == 1 ? kSecondBankStart : 0));
  bool read = false;
  switch (format) {
    case ImportFormat::Obj: read = ReadObj(bytes, image); break;
    case ImportFormat::Bin: read = ReadBin(bytes, target, bank, start, image); break;
    case ImportFormat::Hex: read = ReadHex(bytes, bank, start, image); break;
    case ImportFormat::Text: read = ReadText(bytes, target, bank, start, image); break;
  }
  if (!read) {
    if (const std::optional<std::string> nul = NulAfterText(bytes, skipped)) image.Refuse(0, *nul);
  }
  return read;
}

}  // namespace

const char* ImportFormatName(ImportFormat format) {
  switch (format) {
    case ImportFormat::Obj: return "obj";
    case ImportFormat::Bin: return "bin";
    case ImportFormat::Hex: return "hex";
    case ImportFormat::Text: return "text";
  }
  return "";
}

std::optional<ImportedWords> ImportWords(std::string_view bytes, const ImportTarget& target, ImportRefusal& refusal) {
  // An editor's mark of UTF-8 says nothing of the words.
  const std::size_t skipped = bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  bytes.remove_prefix(skipped);
  const unsigned bank = target.romStart >= kSecondBankStart ? 1 : 0;
  const std::int64_t romAddress = std::int64_t{target.romStart} - (bank == 1 ? kSecondBankStart : 0);
  const std::int64_t end = romAddress + std::max<std::int32_t>(target.romSize, 1);
  if (romAddress < 0 || end > std::int64_t{kAddressSpaceWords}) {
    refusal = {0, "the definition's words " + IntToHex(static_cast<std::uint32_t>(romAddress), 4) + "-" +
                      IntToHex(static_cast<std::uint32_t>(end - 1), 4) + " do not lie within the 12-bit space"};
    return std::nullopt;
  }
  const std::optional<std::string> whatItIs = WhatTheFileIs(bytes);
  if (whatItIs) {
    refusal = {0, *whatItIs};
    return std::nullopt;
  }
  const auto start = static_cast<std::uint32_t>(romAddress);
  ImportedWords imported;
  imported.format = FormatOf(bytes);
  imported.bank = bank;
  imported.first = start - start % kBlockWords;
  Image image(refusal);
  if (!ReadImage(bytes, skipped, target, imported.format, image)) return std::nullopt;
  std::optional<std::vector<std::uint16_t>> words =
      image.Take(bank, imported.first, start, static_cast<std::uint32_t>(end), imported.filled);
  if (!words) return std::nullopt;
  imported.words = std::move(*words);
  return imported;
}

std::optional<ObjBanks> ReadObjBanks(std::string_view bytes, ImportRefusal& refusal) {
  Image image(refusal);
  if (!ReadObj(bytes, image)) return std::nullopt;
  return image.Banks();
}

std::optional<DumpWords> ImportDump(std::string_view bytes, ImportRefusal& refusal) {
  for (const unsigned bank : {0u, 1u}) {
    for (std::uint32_t block = 0; block < kAddressSpaceWords; block += kBlockWords) {
      const ImportTarget target{static_cast<std::int32_t>(bank * kSecondBankStart + block),
                                static_cast<std::int32_t>(kBlockWords)};
      std::optional<ImportedWords> words = ImportWords(bytes, target, refusal);
      if (!words) {
        if (refusal.reason.starts_with("no word for address ")) continue;  // another block may be whole
        return std::nullopt;                                               // the file itself is refused
      }
      // Once more, to see the whole file around the block.
      ImportRefusal unused;
      Image image(unused);
      const std::size_t skipped = bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
      ReadImage(bytes.substr(skipped), skipped, target, words->format, image);
      DumpWords dump{std::move(*words), image.Given(), std::nullopt};
      const auto run = image.FirstRun(bank);
      if (run && image.GivesFrom(bank, run->second)) dump.firstGap = run->second;
      return dump;
    }
  }
  // No block is whole: where the words of the first bank with any end.
  Image image(refusal);
  const std::size_t skipped = bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  const ImportTarget target{0, static_cast<std::int32_t>(kBlockWords)};
  if (!ReadImage(bytes.substr(skipped), skipped, target, FormatOf(bytes.substr(skipped)), image)) return std::nullopt;
  for (const unsigned bank : {0u, 1u}) {
    const auto run = image.FirstRun(bank);
    if (!run) continue;
    const std::string words = IntToHex(run->first, 4) + "-" + IntToHex(run->second - 1, 4) + " (bank " +
                              std::to_string(bank) + ")";
    refusal = {0, image.GivesFrom(bank, run->second)
                      ? "no 1024-word block is whole: the words " + words + " end at the first gap, " +
                            IntToHex(run->second, 4)
                      : "no 1024-word block is whole: the file gives only the words " + words};
    break;
  }
  return std::nullopt;
}

}  // namespace vantrel
