/*
 * Turns a read's addresses and words into hex text, addresses padded to four digits.
 */
#include "readout/word_text.h"

#include "platform/number_text.h"

namespace vantrel {

std::string AddressText(std::int64_t address) {
  return IntToHex(static_cast<std::uint32_t>(address), 4);
}

std::string WordText(std::uint16_t word) {
  // Keeping only the low 12 bits fits every word in three digits: 0x1ABC gives ABC.
  return IntToHex(word & 0xFFFu, 3);
}

}  // namespace vantrel
