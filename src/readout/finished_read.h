#pragma once
// A read that ended with "Success!": its words and what names them. The
// commands that work on a finished read take it from here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/rom_selection.h"
#include "microcode/reference_words.h"
#include "platform/text_list.h"

namespace vantrel {

// A moment on the user's clock; the core has no clock of its own.
struct LocalTime {
  int year = 0;
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int utcOffsetMinutes = 0;  // east of UTC is positive
};

// A ROM start of this or more lies in the second bank; the address within
// the bank is the rest.
inline constexpr std::int32_t kSecondBankStart = 0x10000;

struct FinishedRead {
  SelectedChip chip;  // the chip it was read from: its names, model and ROM start
  std::vector<std::uint16_t> words;  // 10-bit words in read order
  ReferenceWords reference;  // the comparison data the read was marked against; empty when none
  LocalTime readAt;
};

// An address as the read shows it: at least 4 upper-case hexadecimal digits.
std::string AddressText(std::int64_t address);
// A word as the read shows it: 3 upper-case hexadecimal digits.
std::string WordText(std::uint16_t word);

// "2026-12-13T01:02:03+01:00"
std::string Iso8601(const LocalTime& time);

}  // namespace vantrel
