#pragma once
// A text list: ordered lines of 8-bit characters (one byte is one character,
// 0..255). The shell converts to and from Unicode at its boundary.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

using TextList = std::vector<std::string>;

// Splits text into lines at CR LF, at a lone CR and at a lone LF. A line break
// at the very end adds no empty line; an empty text gives no lines.
TextList SplitLines(std::string_view text);

// The next line of `text` from `position`, which it moves past the line's
// break (CR LF, a lone CR or a lone LF): a large text is walked line by line
// without a string per line.
std::string_view NextLine(std::string_view text, std::size_t& position);

// Replaces the lines of `list` with those of `text` (as SplitLines).
void SetListText(TextList& list, std::string_view text);

// The text of a list: every line followed by CR LF, the last one included.
std::string ListText(const TextList& list);

// ListText's length, and ListText appended to `text` (for callers that put
// something before it without copying the text again).
std::size_t ListTextSize(const TextList& list);
void AppendListText(const TextList& list, std::string& text);

}  // namespace vantrel
