/*
 * Splits 8-bit text into lines at CR LF, a lone CR or a lone LF, either all at once into a
 * TextList or one view at a time through NextLine. The list is joined back with CR LF after every
 * line. ListText sizes its buffer with ListTextSize before AppendListText fills it, so the two
 * must agree on two bytes per line.
 */
#include "platform/text_list.h"

namespace vantrel {

TextList SplitLines(std::string_view text) {
  TextList lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    // CR LF counts as one break. "a\r\nb" gives "a" then "b", while "a\n\rb" gives "a", an empty
    // line, then "b".
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // Only text after the last break forms a final line, so a trailing break adds no empty one.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string_view NextLine(std::string_view text, std::size_t& position) {
  const std::size_t start = position;
  std::size_t end = start;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  position = end;
  // At the end of the text, position stays at its size, and further calls return empty views.
  if (position < text.size()) {
    if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n') ++position;
    ++position;
  }
  return text.substr(start, end - start);
}

void SetListText(TextList& list, std::string_view text) { list = SplitLines(text); }

std::size_t ListTextSize(const TextList& list) {
  std::size_t size = 0;
  // Each line adds two bytes for the CR LF that AppendListText puts after it.
  for (const auto& line : list) size += line.size() + 2;
  return size;
}

void AppendListText(const TextList& list, std::string& text) {
  for (const auto& line : list) {
    text += line;
    text += "\r\n";
  }
}

std::string ListText(const TextList& list) {
  std::string text;
  text.reserve(ListTextSize(list));
  AppendListText(list, text);
  return text;
}

}  // namespace vantrel
