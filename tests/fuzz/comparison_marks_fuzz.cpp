// Any bytes as a comparison file, against which a read of up to 1024 words
// from a start address and IF-goto flag taken from the first bytes is marked
// word by word. Nothing reads past the end of the reference words (the
// sanitizers watch), and every instruction line of a word with reference data
// carries its mark.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "../support/fake_log.h"
#include "../support/scripted_messages.h"
#include "microcode/microcode.h"
#include "opcode_table_fixture.h"
#include "platform/number_text.h"
#include "store/binary_list_file.h"

namespace {

constexpr std::size_t kMaxWords = vantrel::kOpcodeCount;  // a read is at most one table of words

// The run's microcode, its table set once: copying 1024 entries each run
// would cost more than the marking.
struct Rig {
  vantrel::fakes::FakeLog log;
  vantrel::fakes::ScriptedMessages messages;
  vantrel::Microcode microcode{""};
  Rig() { microcode.aOpCodes = vantrel::fuzz::MixedTable(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t start = 0;
  std::memcpy(&start, data, 3);
  static Rig rig;
  vantrel::Microcode& microcode = rig.microcode;
  vantrel::TextList words;
  vantrel::DecodeBinaryList(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4), words);
  // A read of 1024 words from any start meets at most 2048 lines.
  if (words.size() > 2 * kMaxWords) words.resize(2 * kMaxWords);
  microcode.compList = vantrel::ReferenceWords(words);

  microcode.StartRead(static_cast<std::int32_t>(start), data[3] & 1);
  const std::size_t first = start % 1024;
  for (std::size_t c = 0; c < words.size() + 2 && c < kMaxWords; ++c) {
    const auto word =
        static_cast<std::uint16_t>(vantrel::StrToHexDef(words.empty() ? "" : words[c % words.size()], 0) & 0x3FF);
    const std::string text = microcode.FindCalcCode(word, static_cast<std::int32_t>(c));
    const bool marked = text.size() > 35 && (text.ends_with("OK") || text.find("Fail  < ") != std::string::npos);
    if (first + c < words.size() && !marked) std::abort();
  }
  return 0;
}
