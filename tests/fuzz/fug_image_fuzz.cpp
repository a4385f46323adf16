// Cutting two word lists into blocks and choosing the blocks to send: no
// crash, and what goes out is ascending, outside the boot area, never blank,
// and never a block the stored image holds unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "firmware/fug_image.h"

using namespace vantrel;

namespace {

// Words from bytes, two a word; a byte of 0xFF doubles into the blank word so
// that blank runs are common.
HexWords Words(const std::uint8_t* data, std::size_t size) {
  HexWords words;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    words.push_back(data[i] == 0xFF ? iBlank16F : static_cast<std::uint16_t>(data[i] | (data[i + 1] << 8)));
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // First byte: where the stored image starts; second: a stretch factor so
  // that images reach the boot area.
  const std::size_t split = 2 + (data[0] * (size - 2)) / 256;
  const std::size_t stretch = 1 + data[1] % 64;
  HexWords fresh = Words(data + 2, split - 2);
  const HexWords storedWords = Words(data + split, size - split);
  if (stretch > 1 && !fresh.empty()) fresh.resize(fresh.size() * stretch, fresh.back());

  const FugBlocks image = FillListTo32(fresh.size(), fresh);
  const FugBlocks stored = FillListTo32(fresh.size(), storedWords);
  if (image.size() > static_cast<std::size_t>(iBootStart / progBlkSize)) std::abort();
  if (stored.size() > (fresh.size() + progBlkSize - 1) / progBlkSize) std::abort();

  const FugBlocks progList = BlocksToProgram(image, data[1] & 0x80 ? &stored : nullptr);
  int previous = -1;
  for (const FugBlock& block : progList) {
    if (block.address <= previous || block.address >= iBootStart || block.address % progBlkSize != 0) std::abort();
    previous = block.address;
    if (std::all_of(block.words.begin(), block.words.end(), [](std::uint16_t w) { return w == iBlank16F; })) {
      std::abort();
    }
    const std::size_t index = static_cast<std::size_t>(block.address / progBlkSize);
    if ((data[1] & 0x80) && index < stored.size() && stored[index] == block) std::abort();
  }
  return 0;
}
