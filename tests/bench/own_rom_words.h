#pragma once
// 1024 ROM words of our own making, spread over every word class, as
// upper-case hexadecimal of three digits (the form of a comparison file).

#include <cstdint>

#include "platform/text.h"
#include "platform/text_list.h"

namespace vantrel::bench {

inline TextList OwnRomWords(std::uint32_t seed) {
  TextList words;
  for (int i = 0; i < 1024; ++i) {
    seed = seed * 1103515245u + 12345u;
    words.push_back(IntToHex((seed >> 16) & 0x3FF, 3));
  }
  return words;
}

}  // namespace vantrel::bench
