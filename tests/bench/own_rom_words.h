#pragma once
// 1024 ROM words of our own making, spread over every word class, as
// upper-case hexadecimal of three digits (the form of a comparison file).

#include <cstdint>

#include "../support/own_words.h"
#include "platform/number_text.h"
#include "platform/text_list.h"

namespace vantrel::bench {

inline TextList OwnRomWords(std::uint32_t seed) {
  TextList words;
  for (const std::uint16_t word : OwnWords(seed)) words.push_back(IntToHex(word, 3));
  return words;
}

}  // namespace vantrel::bench
