#pragma once
// The reference words of a chip (its comparison data), parsed once as the
// file is loaded. The program writes each word as three upper-case hex
// digits; a file edited by hand may hold anything, and a line in another form
// keeps its text for the marks and the listing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text_list.h"

namespace vantrel {

// One word as the read and the comparison data write it: hexadecimal digits
// of either case, no blanks, a value of at most 3FF. No value for anything else.
std::optional<std::uint16_t> ParseWord(std::string_view text);

// The words of a read's word list (one word a line); no value when a line is
// not a word.
std::optional<std::vector<std::uint16_t>> ParseWords(const TextList& lines);

class ReferenceWords {
 public:
  ReferenceWords() = default;
  // The lines of a comparison file, one word a line.
  explicit ReferenceWords(const TextList& lines);

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  void clear();

  // Line `line` holds a word in the form the program writes it: three
  // upper-case hex digits.
  bool AsWritten(std::size_t line) const { return line < lines_.size() && lines_[line].written; }
  // The word line `line` holds, in hex digits of either case; no value when
  // the line holds none or there is no such line.
  std::optional<std::uint16_t> Word(std::size_t line) const;
  // What is off in the file, as a log line says it after the file's name
  // ("2 lines in lower case, 1 line that is no word"); empty when every line
  // is as the program writes it and there are at least `linesNeeded`.
  std::string FormReport(std::size_t linesNeeded) const;

  // The line as the file holds it; a line that is no word with its control
  // characters shown as "?", and cut after kShownTextLength characters.
  std::string Text(std::size_t line) const;
  // Appends it to `text`, without a string of its own.
  void AppendText(std::size_t line, std::string& text) const;

 private:
  struct Line {
    std::int16_t word = -1;  // -1: no word
    bool written = false;    // three upper-case digits, as the program writes words
  };
  std::vector<Line> lines_;
  // The lines not as the program writes them, by line number in order.
  std::vector<std::pair<std::size_t, std::string>> otherText_;
  std::size_t lowerCase_ = 0;     // words with a lower-case digit
  std::size_t otherDigits_ = 0;   // words of more or fewer than three digits
  std::size_t noWord_ = 0;        // lines that are no word
};

// How much of a line that is no word a mark shows.
inline constexpr std::size_t kShownTextLength = 16;

// The comparison data of a chip holds its words from the start of its
// 1024-word block.
inline constexpr std::uint32_t kComparisonBlockWords = 1024;

// The line of the comparison data that holds the reference of the word read
// at `offset` from `romStart`: the start's place in its 1024-word block plus
// the offset, in either bank. A chip that starts inside a block is compared
// with data that holds the whole block.
std::size_t ReferenceLine(std::int32_t romStart, std::size_t offset);

// How strictly a reference line must hold a word to match it.
enum class MatchRule {
  // Three upper-case hex digits, as the program writes words ("0fb" is no
  // match for 0FB): the OK and Fail marks of a read.
  kAsWritten,
  // Hex digits of either case that read as the word: Compare Reads and
  // Identify Chip, which count words, not forms.
  kSameValue,
};

// Line `line` of `reference` holds `word` under `rule`; a line beyond the
// end holds nothing.
bool MatchesReference(const ReferenceWords& reference, std::size_t line, std::uint16_t word, MatchRule rule);

}  // namespace vantrel
