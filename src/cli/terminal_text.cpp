/*
 * Converts between the core's one-byte-per-character text and UTF-8. EachCharacter walks a text,
 * taking each valid UTF-8 sequence whole and any other byte alone as a Latin-1 code. ValidUtf8 and
 * Latin1FromUtf8 build on that walk, and MessageLines turns CR breaks into new lines.
 */
#include "cli/terminal_text.h"

#include <cstdint>
#include <optional>

namespace vantrel {
namespace {

void AppendUtf8(std::string& out, std::uint32_t code) {
  // For example, 0xE9 is at least 0x80 and below 0x800, so it becomes 0xC3 0xA9.
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The character that a valid UTF-8 sequence at the start of `text` encodes,
// and the sequence's length; nothing when it is not valid UTF-8 (overlong
// forms, surrogates and values beyond U+10FFFF included).
std::optional<std::uint32_t> DecodeUtf8(std::string_view text, std::size_t& length) {
  // Callers pass a non-empty text: EachCharacter loops only while text remains.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::uint32_t code = 0;
  std::uint32_t least = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut short at the end of the text is invalid, so its lead byte becomes a Latin-1
  // character.
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // least rejects overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return code;
}

// Each character of `text`, UTF-8 where it is, else its byte as Latin-1.
template <typename Take>
void EachCharacter(std::string_view text, Take take) {
  while (!text.empty()) {
    std::size_t length = 1;
    const std::optional<std::uint32_t> code = DecodeUtf8(text, length);
    // A failed decode may have set length to the expected sequence length. Setting it back to 1
    // consumes only the lead byte, so the next byte gets its own try.
    if (!code) length = 1;
    take(code.value_or(static_cast<unsigned char>(text[0])), text.substr(0, length));
    text.remove_prefix(length);
  }
}

}  // namespace

std::string MessageLines(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      lines.push_back(text[i]);
    } else if (i + 1 == text.size() || text[i + 1] != '\n') {
      lines.push_back('\n');
    }
  }
  return lines;
}

std::string Latin1FromUtf8(std::string_view text) {
  std::string out;
  EachCharacter(text, [&](std::uint32_t code, std::string_view) { out.push_back(code <= 0xFF ? static_cast<char>(code) : '?'); });
  return out;
}

std::string ValidUtf8(std::string_view bytes) {
  std::string out;
  EachCharacter(bytes, [&](std::uint32_t code, std::string_view sequence) {
    // A one-byte unit is ASCII or a byte taken as Latin-1, so it is encoded afresh. A longer unit
    // is already valid UTF-8 and is copied as it is.
    if (sequence.size() == 1) {
      AppendUtf8(out, code);
    } else {
      out.append(sequence);
    }
  });
  return out;
}

}  // namespace vantrel
