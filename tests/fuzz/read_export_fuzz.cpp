// The exports of a finished read of up to 1,024 words (.bin, .hex, .obj):
// each holds every word.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "finished_read_input.h"
#include "readout/word_export.h"

namespace {

std::size_t CountLines(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vantrel::fuzz::Require;
  vantrel::fuzz::TwoReads reads;
  if (!vantrel::fuzz::ReadsOf(data, size, reads)) return 0;
  const vantrel::FinishedRead& read = reads.read;
  const std::size_t count = read.words.size();
  Require(vantrel::BinBytes(read).size() == 2 * count);
  const std::string hex = vantrel::IntelHexText(read);
  Require(CountLines(hex) == (2 * count + 15) / 16 + 1 && hex.ends_with(":00000001FF\n"));
  Require(CountLines(vantrel::ObjText(read)) == count + 1);
  return 0;
}
