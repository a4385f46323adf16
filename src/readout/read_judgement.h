#pragma once
// The verdict on a finished read, made once, when the read ends: which
// reference judged it (the chip's comparison data, else the public images of
// its model that the read covers), the words marked Fail, the public images
// it holds or misses, an empty socket's one value and, for three reads, the
// unstable words. The log lines, the tool's status and its JSON all come from
// this value.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/known_chips.h"
#include "catalogue/rom_selection.h"

namespace vantrel {

enum class ReferenceKind {
  kComparisonFile,  // the chip's comparison data marked every word OK or Fail
  kPublicImage,     // no comparison data: the public images of its model decide
  kNone,            // neither: nothing was checked
};

// A public image whose words the read covers.
struct PublicImageResult {
  KnownChip chip;          // its row of the known chips table
  std::int32_t first = 0;  // the address of its first word, as the read numbers it
  bool matches = false;    // the read holds its words
  // It decides the verdict: a row of the chip's model, the chip's own row
  // where the table has it, else the revision the words match. Another
  // model's image the read happens to hold only names it.
  bool decides = false;
};

enum class Outcome { kPass, kFail, kUnchecked };

struct ReadJudgement {
  ReferenceKind reference = ReferenceKind::kNone;
  std::vector<std::int32_t> failedOffsets;      // words marked Fail, from the start
  std::vector<PublicImageResult> publicImages;  // in table order
  std::optional<std::uint16_t> oneValue;        // every word read this: an empty socket
  std::vector<std::int32_t> unstableOffsets;    // three reads: the words they disagree on

  Outcome Result() const;
};

// The verdict on `words` read from `chip`: `hasComparisonData` and the
// offsets its marks failed, and the rows of `knownChips` whose public images
// lie in the read.
ReadJudgement JudgeRead(const SelectedChip& chip, std::span<const std::uint16_t> words, bool hasComparisonData,
                        std::vector<std::int32_t> failedOffsets, const std::vector<KnownChip>& knownChips);

// "1818-0154 (25)"; a block without a part number by its model, kind, block
// and bank: "the 34C ROM/RAM block 0800-0BFF, bank 1".
std::string PublicImageName(const KnownChip& chip);

// "comparison file", "public image", "none"
const char* ReferenceKindText(ReferenceKind kind);

}  // namespace vantrel
