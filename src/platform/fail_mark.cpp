#include "platform/fail_mark.h"

#include <cctype>

namespace vantrel {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The number at the start of `text`, and the rest after it; nothing when it
// does not start with a digit.
std::optional<std::pair<unsigned long, std::string_view>> LeadingNumber(std::string_view text) {
  std::size_t digits = 0;
  unsigned long value = 0;
  while (digits < text.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(text[digits])) != 0) {
    value = value * 10 + static_cast<unsigned long>(text[digits] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return std::pair{value, text.substr(digits)};
}

// A verdict line after a read: "1024 words, 3 Fail: ...", "1024 words, no
// comparison data ...". A failure only with Fail marks.
std::optional<bool> CountLineFails(std::string_view line) {
  const auto words = LeadingNumber(line);
  if (!words || !(StartsWith(words->second, " words, ") || StartsWith(words->second, " word, "))) {
    return std::nullopt;
  }
  const std::string_view rest = words->second.substr(words->second.find(',') + 2);
  const auto fails = LeadingNumber(rest);
  return fails && StartsWith(fails->second, " Fail") && fails->first > 0;
}

// "Majority of 3 reads: 2 unstable words"
bool UnstableWords(std::string_view line) {
  constexpr std::string_view kMajority = "Majority of ";
  return StartsWith(line, kMajority) && line.find(" unstable word") != std::string_view::npos;
}

}  // namespace

bool MarkedFail(std::string_view line) {
  if (const std::optional<bool> fails = CountLineFails(line)) return *fails;
  if (StartsWith(line, "Public image: ") && line.find(" differ from ") != std::string_view::npos) return true;
  if (StartsWith(line, "WARNING: all ") || UnstableWords(line)) return true;
  constexpr std::string_view kMark = " Fail";
  for (std::size_t at = line.find(kMark); at != std::string_view::npos; at = line.find(kMark, at + 1)) {
    const std::size_t after = at + kMark.size();
    if (after == line.size() || line[after] == ' ') return true;
  }
  return false;
}

}  // namespace vantrel
