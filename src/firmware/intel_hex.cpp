#include "firmware/intel_hex.h"

#include <array>

#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "platform/text_list.h"

namespace vantrel {
namespace {

// A record line: ":" count(2) address(4) type(2) data checksum(2).
constexpr std::size_t kMinimumLineLength = 11;
constexpr std::size_t kHeadLength = 9;
constexpr std::size_t kUpperAddressLastDigit = 12;  // the thirteenth character
constexpr int kAddressRecordBytes = 2;              // segment and upper address records

constexpr int kTypeData = 0x00;
constexpr int kTypeEndOfFile = 0x01;
constexpr int kTypeSegmentAddress = 0x02;
constexpr int kTypeStartSegmentAddress = 0x03;
constexpr int kTypeExtendedLinearAddress = 0x04;
constexpr int kTypeStartLinearAddress = 0x05;

constexpr std::array<signed char, 256> kHexDigitValues = [] {
  std::array<signed char, 256> values{};
  values.fill(-1);
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<signed char>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<signed char>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<signed char>(c - 'a' + 10);
  return values;
}();

bool IsHexDigit(char c) { return kHexDigitValues[static_cast<unsigned char>(c)] >= 0; }

// The value of `count` hex digits of S from `first` (counted from 0), first
// digit most significant; -1 when one is missing or no hex digit.
int HexField(std::string_view S, std::size_t first, std::size_t count) {
  if (S.size() < first + count) return -1;
  int value = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    const int digit = kHexDigitValues[static_cast<unsigned char>(S[i])];
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

struct Record {
  int count = 0;    // data bytes
  int address = 0;  // the 16-bit address field
  int type = 0;
  std::string_view data;  // two hex digits a byte
};

// Reads S as a whole record: hex digits after the start code, a length that
// agrees with the byte count, and a checksum that makes the bytes sum to 0.
// The start code itself is not examined. Empty when sound, else the reason.
std::string ReadRecord(std::string_view S, Record& record) {
  if (S.size() < kMinimumLineLength) return "too short for a record";
  for (std::size_t i = 1; i < S.size(); ++i) {
    if (!IsHexDigit(S[i])) return "character " + std::to_string(i + 1) + " is not a hex digit";
  }
  record.count = HexField(S, 1, 2);
  const std::size_t expected = kMinimumLineLength + 2 * static_cast<std::size_t>(record.count);
  if (S.size() != expected) {
    return "byte count " + IntToHex(record.count, 2) + " needs " + std::to_string(expected) + " characters, the line has " +
           std::to_string(S.size());
  }
  record.address = HexField(S, 3, 4);
  record.type = HexField(S, 7, 2);
  record.data = S.substr(kHeadLength, S.size() - kMinimumLineLength);
  int sum = 0;
  for (std::size_t i = 1; i + 2 < S.size(); i += 2) sum += HexField(S, i, 2);
  const int checksum = HexField(S, S.size() - 2, 2);
  const int right = (0x100 - (sum & 0xFF)) & 0xFF;
  if (checksum != right) return "checksum " + IntToHex(checksum, 2) + ", expected " + IntToHex(right, 2);
  return {};
}

class Reader {
 public:
  Reader(HexWords& words, HexRefusal* refusal) : words_(words), refusal_(refusal) {}

  bool Read(std::string_view text) {
    words_.clear();
    std::size_t position = 0;
    while (position < text.size()) {
      ++line_;
      const std::string_view S = NextLine(text, position);
      Record record;
      if (std::string reason = ReadRecord(S, record); !reason.empty()) return Refuse(line_, reason);
      switch (record.type) {
        case kTypeEndOfFile: return true;
        case kTypeData:
          // The boot area: the file ends here, unless program data follows.
          if (record.address >= kHexAddressLimit) return NoDataFollows(text, position);
          if (!PlaceWords(record)) return false;
          break;
        case kTypeExtendedLinearAddress:
          if (record.count != kAddressRecordBytes) return Refuse(line_, "an upper address takes 2 bytes");
          // Upper address 1 is where the boot area begins: the file ends there.
          if (S[kUpperAddressLastDigit] == '1') return true;
          if (HexField(record.data, 0, 4) != 0) {
            return Refuse(line_, "upper address " + std::string(record.data) + " is not supported");
          }
          break;
        case kTypeSegmentAddress:
          if (record.count != kAddressRecordBytes) return Refuse(line_, "a segment takes 2 bytes");
          if (HexField(record.data, 0, 4) != 0) {
            return Refuse(line_, "segment " + std::string(record.data) + " is not supported");
          }
          break;
        case kTypeStartSegmentAddress:
        case kTypeStartLinearAddress: break;  // a start address: no words
        default: return Refuse(line_, "record type " + IntToHex(record.type, 2) + " is unknown");
      }
    }
    return Refuse(0, "no end record");
  }

 private:
  bool Refuse(std::size_t line, std::string reason) {
    if (refusal_ != nullptr) *refusal_ = {line, std::move(reason)};
    return false;
  }

  // Grows the words to `size`, blank where no record says otherwise.
  void GrowTo(std::size_t size) {
    if (words_.size() >= size) return;
    words_.resize(size, iBlank16F);
    given_.resize(size, false);
  }

  // The record's words at their own address. A record of no bytes only fills
  // blanks up to its address.
  bool PlaceWords(const Record& record) {
    if (record.address % 2 != 0) return Refuse(line_, "odd byte address " + IntToHex(record.address, 4));
    if (record.count % 2 != 0) return Refuse(line_, "odd byte count " + IntToHex(record.count, 2) + ": a word takes 2 bytes");
    const std::size_t first = static_cast<std::size_t>(record.address) / 2;
    const std::size_t count = static_cast<std::size_t>(record.count) / 2;
    GrowTo(first + count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto word = static_cast<std::uint16_t>(getROMdata(record.data.substr(4 * i, 4)));
      const std::size_t at = first + i;
      if (given_[at] && words_[at] != word) {
        return Refuse(line_, "byte address " + IntToHex(static_cast<int>(2 * at), 4) + " already holds another word");
      }
      words_[at] = word;
      given_[at] = true;
    }
    return true;
  }

  // After the record that ends the file in the boot area: a data record below
  // it, before an end or an upper address, would be lost; the file is refused.
  // Anything else there is not read.
  bool NoDataFollows(std::string_view text, std::size_t position) {
    const std::size_t endLine = line_;
    std::size_t line = line_;
    while (position < text.size()) {
      ++line;
      const std::string_view S = NextLine(text, position);
      const int type = getLineType(S);
      if (type == kTypeEndOfFile || type == kTypeExtendedLinearAddress) break;
      const int address = getDataAddress(S);
      if (type == kTypeData && getDataCount(S) > 0 && address >= 0 && address < kHexAddressLimit) {
        return Refuse(line, "data at byte address " + IntToHex(address, 4) + " after line " + std::to_string(endLine) +
                                " ended the file at " + IntToHex(kHexAddressLimit, 4));
      }
    }
    return true;
  }

  HexWords& words_;
  std::vector<bool> given_;  // the words some record holds, as opposed to blank fill
  HexRefusal* refusal_;
  std::size_t line_ = 0;
};

}  // namespace

std::string DescribeHexRefusal(std::string_view fileName, const HexRefusal& refusal) {
  std::string text(fileName);
  if (refusal.line > 0) text += " line " + std::to_string(refusal.line);
  return text + ": " + refusal.reason;
}

int getLineType(std::string_view S) { return HexField(S, 7, 2); }

int getDataAddress(std::string_view S) { return HexField(S, 3, 4); }

int getDataCount(std::string_view S) {
  const int count = HexField(S, 1, 2);
  return count < 0 ? -1 : count * 2;
}

int getROMdata(std::string_view S) {
  const int low = HexField(S, 0, 2);
  const int high = HexField(S, 2, 2);
  if (low < 0 || high < 0) return -1;
  return high * 256 + low;
}

bool doINHX8M(std::string_view text, HexWords& LHX, HexRefusal* refusal) { return Reader(LHX, refusal).Read(text); }

bool LoadHexFile(const std::string& sFN, HexWords& LHX, HexRefusal* refusal) {
  LHX.clear();
  std::string text;
  if (!ReadWholeFile(sFN, text)) {
    if (refusal != nullptr) *refusal = {0, kHexFileUnreadable};
    return false;
  }
  return doINHX8M(text, LHX, refusal);
}

}  // namespace vantrel
