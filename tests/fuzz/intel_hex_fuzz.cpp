// The HEX reader on any text: no crash, and the words it yields are bounded by
// what the text can hold: blanks up to the highest address it may name, plus
// the words its lines carry.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "firmware/intel_hex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vantrel::HexWords words;
  vantrel::doINHX8M(text, words);
  if (words.size() > vantrel::kHexAddressLimit / 2 + size / 4) std::abort();
  return 0;
}
