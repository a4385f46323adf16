#include "firmware/intel_hex.h"

#include <array>

#include "platform/atomic_file.h"

namespace vantrel {
namespace {

// A record line: ":" count(2) address(4) type(2) data checksum(2).
constexpr std::size_t kMinimumLineLength = 11;
constexpr std::size_t kHeadLength = 9;
constexpr std::size_t kChecksumLength = 2;
constexpr std::size_t kUpperAddressLastDigit = 12;  // the thirteenth character
constexpr std::size_t kWordCharacters = 4;

constexpr int kTypeEndOfFile = 0x01;
constexpr int kTypeExtendedLinearAddress = 0x04;

constexpr std::array<signed char, 256> kHexDigitValues = [] {
  std::array<signed char, 256> values{};
  values.fill(-1);
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<signed char>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<signed char>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<signed char>(c - 'a' + 10);
  return values;
}();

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

// The next line of `text` from `position`, which it moves past the line's
// break (CR LF, a lone CR or a lone LF).
std::string_view NextLine(std::string_view text, std::size_t& position) {
  const std::size_t start = position;
  std::size_t end = start;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  position = end;
  if (position < text.size()) {
    if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n') ++position;
    ++position;
  }
  return text.substr(start, end - start);
}

enum class LineOutcome { Next, Success, Failure };

LineOutcome ReadDataRecord(std::string_view S, HexWords& LHX) {
  const int address = getDataAddress(S);
  if (address < 0) return LineOutcome::Failure;
  if (address >= kHexAddressLimit) return LineOutcome::Success;
  // An odd byte address loses its low bit. A record below the words already
  // read is not placed at its address: its words follow them.
  const std::size_t wordAddress = static_cast<std::size_t>(address) / 2;
  if (LHX.size() < wordAddress) LHX.resize(wordAddress, iBlank16F);

  const int dataLength = getDataCount(S);
  std::string_view data = S.substr(kHeadLength, S.size() - kHeadLength - kChecksumLength);
  if (dataLength < 0 || data.size() != static_cast<std::size_t>(dataLength)) return LineOutcome::Failure;
  // An odd byte count fails at its last single byte.
  while (!data.empty()) {
    if (data.size() < kWordCharacters - 1) return LineOutcome::Failure;
    const int word = getROMdata(data);
    if (word < 0) return LineOutcome::Failure;
    LHX.push_back(static_cast<std::uint16_t>(word));
    data.remove_prefix(kWordCharacters);
  }
  return LineOutcome::Next;
}

LineOutcome ReadLine(std::string_view S, HexWords& LHX) {
  if (S.size() < kMinimumLineLength) return LineOutcome::Failure;
  const int type = getLineType(S);
  if (type < 0) return LineOutcome::Failure;
  if (type == kTypeEndOfFile) return LineOutcome::Success;
  if (type == kTypeExtendedLinearAddress) {
    // Upper address 1 is where the boot area begins: the file ends there. A
    // line too short to have the digit is passed over like upper address 0.
    const bool upperOne = S.size() > kUpperAddressLastDigit && S[kUpperAddressLastDigit] == '1';
    return upperOne ? LineOutcome::Success : LineOutcome::Next;
  }
  return ReadDataRecord(S, LHX);
}

}  // namespace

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

bool doINHX8M(std::string_view text, HexWords& LHX) {
  LHX.clear();
  std::size_t position = 0;
  while (position < text.size()) {
    switch (ReadLine(NextLine(text, position), LHX)) {
      case LineOutcome::Next: break;
      case LineOutcome::Success: return true;
      case LineOutcome::Failure: return false;
    }
  }
  return false;  // no end record
}

bool LoadHexFile(const std::string& sFN, HexWords& LHX) {
  LHX.clear();
  std::string text;
  if (!ReadWholeFile(sFN, text)) return false;
  return doINHX8M(text, LHX);
}

}  // namespace vantrel
