#include "microcode/reference_words.h"

#include <algorithm>

#include "platform/text.h"

namespace vantrel {
namespace {

constexpr std::size_t kWrittenDigits = 3;

bool WrittenForm(std::string_view text) {
  return text.size() == kWrittenDigits &&
         std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'f'; });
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
    if (value > 0x3FF) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

std::optional<std::vector<std::uint16_t>> ParseWords(const TextList& lines) {
  std::vector<std::uint16_t> words;
  words.reserve(lines.size());
  for (const std::string& line : lines) {
    const std::optional<std::uint16_t> word = ParseWord(line);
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
      line.written = WrittenForm(lines[i]);
    }
    if (!line.written) otherText_.emplace_back(i, lines[i]);
    lines_.push_back(line);
  }
}
void ReferenceWords::clear() {
  lines_.clear();
  otherText_.clear();
}

bool ReferenceWords::Matches(std::size_t line, std::uint16_t word) const {
  return line < lines_.size() && lines_[line].written && lines_[line].word == word;
}

std::optional<std::uint16_t> ReferenceWords::Word(std::size_t line) const {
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

}  // namespace vantrel
