/*
 * Builds a ReadJudgement from a finished read. JudgeRead stores the comparison file's Fail
 * offsets, the empty-socket value and the public images the read covers, then MarkDeciding flags
 * which images of the chip's model settle the verdict, and the reference kind follows from those
 * flags. Result later turns that stored value into Pass, Fail or Unchecked, while PublicImageName
 * and ReferenceKindText give the text that logs and summaries use.
 */
#include "readout/read_judgement.h"

#include <algorithm>

#include "readout/read_verdict.h"
#include "readout/word_text.h"

namespace vantrel {
namespace {

bool SameBlock(const PublicImageResult& a, const PublicImageResult& b) {
  return a.first == b.first && a.chip.words == b.chip.words;
}

// A row without a part number never counts as the chip's own, even when the chip's ROM name is
// empty as well.
bool IsChipsOwnRow(const KnownChip& row, const SelectedChip& chip) {
  return !row.part.empty() && row.part == chip.sRomName;
}

// Among the rows of the chip's model at one block, which decide: the chip's
// own row when the table has it; else the revision the words match; else all
// of them, none matched.
void MarkDeciding(std::vector<PublicImageResult>& results, const SelectedChip& chip) {
  for (std::size_t i = 0; i < results.size(); ++i) {
    PublicImageResult& result = results[i];
    if (result.chip.model != chip.sCalcModel) continue;
    const auto sameBlock = [&](const PublicImageResult& other) {
      return other.chip.model == chip.sCalcModel && SameBlock(other, result);
    };
    const auto own = std::find_if(results.begin(), results.end(), [&](const PublicImageResult& other) {
      return sameBlock(other) && IsChipsOwnRow(other.chip, chip);
    });
    if (own != results.end()) {
      // With an own row at the block, only that row decides; every other revision there gets
      // false, so their mismatches cannot fail the read.
      result.decides = &*own == &result;
      continue;
    }
    const auto matching = std::find_if(results.begin(), results.end(), [&](const PublicImageResult& other) {
      return sameBlock(other) && other.matches;
    });
    // find_if stops at the first match, so when two revisions at one block both match, only the
    // earlier one in table order decides; when none match, all of them decide and Result then
    // fails the read.
    result.decides = matching == results.end() || &*matching == &result;
  }
}

}  // namespace

Outcome ReadJudgement::Result() const {
  // An empty socket or unstable words fail the read whichever reference was chosen.
  if (oneValue || !unstableOffsets.empty()) return Outcome::kFail;
  switch (reference) {
    case ReferenceKind::kComparisonFile: return failedOffsets.empty() ? Outcome::kPass : Outcome::kFail;
    case ReferenceKind::kPublicImage:
      return std::all_of(publicImages.begin(), publicImages.end(),
                         [](const PublicImageResult& image) { return !image.decides || image.matches; })
                 ? Outcome::kPass
                 : Outcome::kFail;
    case ReferenceKind::kNone: break;
  }
  return Outcome::kUnchecked;
}

ReadJudgement JudgeRead(const SelectedChip& chip, std::span<const std::uint16_t> words, bool hasComparisonData,
                        std::vector<std::int32_t> failedOffsets, const std::vector<KnownChip>& knownChips) {
  ReadJudgement judgement;
  // Without comparison data the offsets passed in are dropped, leaving failedOffsets empty.
  if (hasComparisonData) judgement.failedOffsets = std::move(failedOffsets);
  judgement.oneValue = OneValueOfAll({words.begin(), words.end()});
  for (const PublicImageCheck& check : CheckPublicImages(knownChips, chip.iRomStart, words)) {
    // Another model's image counts only where the read holds it.
    if (check.chip->model != chip.sCalcModel && !check.matches) continue;
    judgement.publicImages.push_back({*check.chip, check.first, check.matches, false});
  }
  MarkDeciding(judgement.publicImages, chip);
  const bool imagesDecide = std::any_of(judgement.publicImages.begin(), judgement.publicImages.end(),
                                        [](const PublicImageResult& image) { return image.decides; });
  // Comparison data wins: images that decide stay listed but do not make the reference
  // kPublicImage.
  judgement.reference = hasComparisonData ? ReferenceKind::kComparisonFile
                        : imagesDecide    ? ReferenceKind::kPublicImage
                                          : ReferenceKind::kNone;
  return judgement;
}

std::string PublicImageName(const KnownChip& chip) {
  if (!chip.part.empty()) return KnownChipName(chip);
  std::string name = "the " + chip.model + " " + ChipKindText(chip.kind) + " block " + AddressText(chip.romStart) +
                     "-" + AddressText(chip.romStart + chip.words - 1);
  if (chip.bank != ChipBank::None) name += chip.bank == ChipBank::One ? ", bank 1" : ", bank 0";
  return name;
}

const char* ReferenceKindText(ReferenceKind kind) {
  switch (kind) {
    case ReferenceKind::kComparisonFile: return "comparison file";
    case ReferenceKind::kPublicImage: return "public image";
    case ReferenceKind::kNone: break;
  }
  return "none";
}

}  // namespace vantrel
