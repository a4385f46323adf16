// "Compare Reads" on a finished read of up to 1,024 words, against an earlier
// read of the same words where a flaky bit flipped now and then: the
// comparison lists exactly the words that differ, or says the reads are
// identical.
#include <cstdint>
#include <string>

#include "finished_read_input.h"
#include "readout/read_compare.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vantrel::fuzz::Require;
  vantrel::fuzz::TwoReads reads;
  if (!vantrel::fuzz::ReadsOf(data, size, reads)) return 0;
  const vantrel::TextList lines = vantrel::CompareLines(&reads.previous, reads.read);
  Require(lines.size() == 3 + reads.flipped && lines.front().empty() && lines.back().empty());
  if (reads.flipped == 0) {
    Require(lines[1].find("identical, SHA-256 ") != std::string::npos);
  } else {
    Require(lines[1].ends_with(": " + std::to_string(reads.flipped) + " of " +
                               std::to_string(reads.read.words.size()) + " words differ"));
  }
  return 0;
}
