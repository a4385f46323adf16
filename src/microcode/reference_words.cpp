/*
 * Parses comparison-file lines into reference words and counts how they differ from the form the
 * program writes. The constructor runs ParseWord once per line and stores the value and whether
 * the line is three upper-case digits. Lines not in that form keep their text in otherText_, in
 * line order, so AppendText can find them by binary search. FormReport turns the counters and line
 * count into the log report, and MatchesReference combines Word and AsWritten under the chosen
 * rule.
 */
#include "microcode/reference_words.h"

#include <algorithm>

#include "platform/number_text.h"

namespace vantrel {
namespace {

constexpr std::size_t kWrittenDigits = 3;

// Only a to f count: a line with other lower-case letters never parses, so it is tallied as no
// word instead.
bool HasLowerCase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'f'; });
}

// The text of a line that is no word, safe for a log line: a control
// character would break it or the pane.
std::string Shown(std::string_view text) {
  std::string shown(text.substr(0, kShownTextLength));
  for (char& c : shown) {
    const auto code = static_cast<unsigned char>(c);
    // C0 controls, DEL and C1 controls become '?'; bytes from 0xA0 up are kept.
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) c = '?';
  }
  return shown;
}

// "3 lines in lower case", "1 line that is no word".
std::string Counted(std::size_t count, std::string_view what) {
  return std::to_string(count) + (count == 1 ? " line " : " lines ") + std::string(what);
}

}  // namespace

std::optional<std::uint16_t> ParseWord(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
    // Checked after every digit, so a long run of digits cannot overflow: "400" fails at its last
    // digit, while leading zeros as in "003FF" still give 3FF.
    if (value > 0x3FF) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

std::optional<std::vector<std::uint16_t>> ParseWords(const TextList& lines) {
  std::vector<std::uint16_t> words;
  words.reserve(lines.size());
  for (const std::string& line : lines) {
    const std::optional<std::uint16_t> word = ParseWord(line);
    // One bad line refuses the whole list, not just that line.
    if (!word) return std::nullopt;
    words.push_back(*word);
  }
  return words;
}

ReferenceWords::ReferenceWords(const TextList& lines) {
  lines_.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<std::uint16_t> word = ParseWord(lines[i]);
    Line line;
    if (word) {
      line.word = static_cast<std::int16_t>(*word);
      const bool lowerCase = HasLowerCase(lines[i]);
      const bool threeDigits = lines[i].size() == kWrittenDigits;
      // "0A3" is as written; "a3" parses as A3 but counts in both the lower-case and the digit
      // tallies and keeps its text.
      line.written = threeDigits && !lowerCase;
      lowerCase_ += lowerCase ? 1 : 0;
      otherDigits_ += threeDigits ? 0 : 1;
    } else {
      ++noWord_;
    }
    // Pushed in rising i, so otherText_ stays sorted for AppendText's lower_bound; only lines that
    // are no word pass through Shown, while parsed ones keep their raw text.
    if (!line.written) otherText_.emplace_back(i, word ? lines[i] : Shown(lines[i]));
    lines_.push_back(line);
  }
}
void ReferenceWords::clear() { *this = ReferenceWords(); }

std::string ReferenceWords::FormReport(std::size_t linesNeeded) const {
  std::string report;
  auto add = [&report](const std::string& part) { report += (report.empty() ? "" : ", ") + part; };
  if (lowerCase_ > 0) add(Counted(lowerCase_, "in lower case"));
  if (otherDigits_ > 0) add(Counted(otherDigits_, "of other than three digits"));
  if (noWord_ > 0) add(Counted(noWord_, noWord_ == 1 ? "that is no word" : "that are no word"));
  // A short file is reported even when each of its lines is well formed.
  if (lines_.size() < linesNeeded) add(Counted(lines_.size(), "where the read needs " + std::to_string(linesNeeded)));
  return report;
}


std::optional<std::uint16_t> ReferenceWords::Word(std::size_t line) const {
  // -1 cannot clash with a word, as ParseWord caps values at 3FF.
  if (line >= lines_.size() || lines_[line].word < 0) return std::nullopt;
  return static_cast<std::uint16_t>(lines_[line].word);
}

std::string ReferenceWords::Text(std::size_t line) const {
  std::string text;
  AppendText(line, text);
  return text;
}

void ReferenceWords::AppendText(std::size_t line, std::string& text) const {
  if (line >= lines_.size()) return;
  if (lines_[line].written) {
    AppendHex(text, static_cast<std::uint32_t>(lines_[line].word), kWrittenDigits);
    return;
  }
  const auto other = std::lower_bound(otherText_.begin(), otherText_.end(), line,
                                      [](const auto& entry, std::size_t wanted) { return entry.first < wanted; });
  if (other != otherText_.end() && other->first == line) text += other->second;
}

std::size_t ReferenceLine(std::int32_t romStart, std::size_t offset) {
  // Unsigned, as the start is an address: a stored start of any value has a place.
  return static_cast<std::uint32_t>(romStart) % kComparisonBlockWords + offset;
}

bool MatchesReference(const ReferenceWords& reference, std::size_t line, std::uint16_t word, MatchRule rule) {
  // A missing line or a line that is no word yields no value, which never equals `word`.
  if (reference.Word(line) != word) return false;
  return rule == MatchRule::kSameValue || reference.AsWritten(line);
}

}  // namespace vantrel
