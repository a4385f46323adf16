// The HEX reader on any text: no crash; the words it yields are bounded by
// what the text can hold (blanks up to the highest address it may name, plus
// the words its lines carry); and the words of an accepted file lie at their
// own addresses.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "firmware/intel_hex.h"

namespace {

// Every data record of an accepted text, up to its end, against the words.
// The reader checked each of those lines whole, so the field readers suffice.
void CheckWordsAtTheirAddresses(std::string_view text, const vantrel::HexWords& words) {
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view S = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const int type = vantrel::getLineType(S);
    if (type == 0x01 || (type == 0x04 && S[12] == '1')) return;
    if (type != 0x00) continue;  // no words here, or the empty piece of a CR LF
    const int address = vantrel::getDataAddress(S);
    if (address >= vantrel::kHexAddressLimit) return;
    const std::string_view data = S.substr(9, S.size() - 11);
    for (std::size_t i = 0; i * 4 < data.size(); ++i) {
      const std::size_t at = static_cast<std::size_t>(address) / 2 + i;
      if (at >= words.size() || words[at] != vantrel::getROMdata(data.substr(i * 4))) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vantrel::HexWords words;
  const bool accepted = vantrel::doINHX8M(text, words);
  if (words.size() > vantrel::kHexAddressLimit / 2 + size / 4) std::abort();
  if (accepted) CheckWordsAtTheirAddresses(text, words);
  return 0;
}
