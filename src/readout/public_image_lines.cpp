#include "readout/public_image_lines.h"

#include "readout/word_text.h"

namespace vantrel {
namespace {

std::string RangeText(const PublicImageCheck& check) {
  return AddressText(check.first) + "-" + AddressText(check.first + check.chip->words - 1);
}

bool IsReadChip(const KnownChip& chip, const FinishedRead& read) {
  return !chip.part.empty() && read.chip.sDisplayName == chip.part + " " + chip.model;
}

}  // namespace

TextList PublicImageLines(const std::vector<KnownChip>& knownChips, const FinishedRead& read) {
  TextList lines;
  for (const PublicImageCheck& check : CheckPublicImages(knownChips, read.chip.iRomStart, read.words)) {
    if (check.matches) {
      lines.push_back("Public image: " + RangeText(check) + " are the words of " + KnownChipName(*check.chip));
    } else if (IsReadChip(*check.chip, read)) {
      lines.push_back("Public image: " + RangeText(check) + " differ from " + KnownChipName(*check.chip) +
                      ": a faulty chip, a bad contact or another revision; read it again or compare with a "
                      "comparison file");
    }
  }
  if (!lines.empty()) lines.push_back("");
  return lines;
}

}  // namespace vantrel
