/*
 * Turns a FinishedRead's judgement into one summary line. Every failure is joined with "; " and
 * returned alone; otherwise the line says OK, naming the public images the words match when those
 * decided, or says that nothing was compared.
 */
#include "readout/verdict_summary.h"

#include <vector>

#include "readout/read_verdict.h"
#include "readout/word_text.h"

namespace vantrel {
namespace {

// " (0403 05F4 07FF)", or the first eight and ", 4 more".
std::string AddressList(const std::vector<std::int32_t>& offsets, std::int32_t romStart) {
  std::string text = " (";
  // With eleven offsets, the first eight addresses are named and the list ends ", 3 more".
  for (std::size_t i = 0; i < offsets.size() && i < kVerdictAddresses; ++i) {
    text += (i > 0 ? " " : "") + AddressText(std::int64_t{romStart} + offsets[i]);
  }
  if (offsets.size() > kVerdictAddresses) text += ", " + std::to_string(offsets.size() - kVerdictAddresses) + " more";
  return text + ")";
}

std::string RangeText(const PublicImageResult& image) {
  return AddressText(image.first) + "-" + AddressText(image.first + image.chip.words - 1);
}

// The separator goes only between parts, so the first part starts the text bare.
void Join(std::string& text, const std::string& part) { text += (text.empty() ? "" : "; ") + part; }

}  // namespace

std::string VerdictSummary(const FinishedRead& read) {
  const ReadJudgement& verdict = read.verdict;
  const std::string count = std::to_string(read.words.size());
  const std::string words = count + (read.words.size() == 1 ? " word" : " words");
  std::string failures;
  if (verdict.reference == ReferenceKind::kComparisonFile && !verdict.failedOffsets.empty()) {
    Join(failures, std::to_string(verdict.failedOffsets.size()) + " of " + count + " words Fail" +
                       AddressList(verdict.failedOffsets, read.chip.iRomStart));
  }
  std::string matching;
  for (const PublicImageResult& image : verdict.publicImages) {
    if (!image.decides) continue;
    // A missed image fails the read only under a public-image verdict; with comparison data, its
    // Fail offsets speak instead and the mismatch is not repeated here.
    if (!image.matches && verdict.reference == ReferenceKind::kPublicImage) {
      Join(failures, RangeText(image) + " differ from the public image of " + PublicImageName(image.chip));
    } else if (image.matches) {
      // Two matching images give ", the public image of A and B"; this text is shown only for a
      // public-image verdict.
      matching += (matching.empty() ? ", the public image of " : " and ") + PublicImageName(image.chip);
    }
  }
  if (verdict.oneValue) {
    Join(failures, "all " + words + " read " + WordText(*verdict.oneValue) + ": the socket may be empty");
  }
  if (!verdict.unstableOffsets.empty()) {
    Join(failures, "the reads disagree on " + std::to_string(verdict.unstableOffsets.size()) +
                       (verdict.unstableOffsets.size() == 1 ? " word" : " words") +
                       AddressList(verdict.unstableOffsets, read.chip.iRomStart));
  }
  // Any failure replaces the OK line, so a read with Fail marks never shows its matched images.
  if (!failures.empty()) return failures;
  if (verdict.reference == ReferenceKind::kNone) return "no comparison data, " + words;
  return "OK, " + words + (verdict.reference == ReferenceKind::kPublicImage ? matching : std::string());
}

}  // namespace vantrel
