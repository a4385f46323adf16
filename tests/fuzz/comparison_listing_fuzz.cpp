// Any lines as the words of a comparison file, listed as microcode ("List ROM
// opcodes") from a start address taken from the first bytes: the listing has
// one line per listed word after its heading, a closing line when the file
// holds fewer words than the table, and repainting resumes. The list file
// reader has its own target (binary_list_fuzz): here every run goes to the
// listing.
//
// The listing's work grows with the table, which lists a line per entry: the
// table here is the first kListedEntries entries of the mixed table, so that
// a run costs a few dozen lines, not a thousand, while every kind of entry,
// the cut at the table's end and words beyond the table stay within reach.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "microcode/microcode.h"
#include "opcode_table_fixture.h"

namespace {

constexpr std::size_t kListedEntries = 64;

const vantrel::OpcodeTable& ListedTable() {
  static const vantrel::OpcodeTable table(vantrel::fuzz::MixedTable().begin(),
                                          vantrel::fuzz::MixedTable().begin() + kListedEntries);
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const vantrel::OpcodeTable& table = ListedTable();
  std::uint32_t start = 0;
  std::memcpy(&start, data, 3);
  // The words: one a line, any bytes but LF. The listing stops at the table's
  // end, so one word more than the table shows the cut and no more are taken.
  std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
  // The list keeps its capacity from run to run, so a run pays for the words
  // and not for growing the list; it is emptied at the end of each run, so
  // every run frees what it allocated.
  static vantrel::TextList words;
  while (!text.empty() && words.size() <= table.size()) {
    const std::size_t end = text.find('\n');
    words.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }

  vantrel::Effects out;
  vantrel::AppendRomListing(out, table, vantrel::ReferenceWords(words), start, "fuzz");
  // Every line of the listing lies inside one pair of log-update brackets.
  std::size_t lines = 0;
  int updateDepth = 0;
  for (const vantrel::Effect& effect : out) {
    if (effect.kind == vantrel::Effect::Kind::kLine && updateDepth != 1) std::abort();
    if (effect.kind == vantrel::Effect::Kind::kLine) ++lines;
    if (effect.kind == vantrel::Effect::Kind::kBeginLogUpdate) ++updateDepth;
    if (effect.kind == vantrel::Effect::Kind::kEndLogUpdate) --updateDepth;
  }
  // Every word of the comparison data is listed, and a list shorter than the
  // table says where it ends.
  const std::size_t listed = words.size();
  if (lines != 5 + listed + (listed < table.size() ? 1 : 0)) std::abort();
  if (updateDepth != 0) std::abort();
  words.clear();
  return 0;
}
