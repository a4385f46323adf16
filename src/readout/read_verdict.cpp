/*
 * Builds the text that follows a finished read. ReadVerdict gives the count line, with up to
 * kVerdictAddresses Fail addresses, and the empty-socket warning from OneValueOfAll.
 * ComparisonFileOffer gives the question, which gets warnings and a No default when a deciding
 * public image is missed or three reads disagreed.
 */
#include "readout/read_verdict.h"

#include <algorithm>

#include "readout/finished_read.h"
#include "readout/word_text.h"

namespace vantrel {
namespace {

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

}  // namespace

TextList ReadVerdict(const std::vector<std::uint16_t>& words, std::int32_t romStart, bool hasReference,
                     const std::vector<std::int32_t>& failedOffsets) {
  TextList lines;
  std::string counts = Counted(words.size(), "word", "words");
  if (!hasReference) {
    counts += ", no comparison data to mark them OK or Fail";
  } else {
    counts += ", " + std::to_string(failedOffsets.size()) + " Fail";
    // With 11 Fail marks and kVerdictAddresses at 8, the line reads "11 Fail, the first 8:" and
    // names eight addresses.
    if (failedOffsets.size() > kVerdictAddresses) counts += ", the first " + std::to_string(kVerdictAddresses);
    if (!failedOffsets.empty()) counts += ':';
    const std::size_t named = std::min(failedOffsets.size(), kVerdictAddresses);
    for (std::size_t i = 0; i < named; ++i) counts += ' ' + AddressText(std::int64_t{romStart} + failedOffsets[i]);
  }
  lines.push_back(counts);
  if (const auto value = OneValueOfAll(words)) {
    lines.push_back("WARNING: all " + Counted(words.size(), "word", "words") + " read " + WordText(*value) +
                    ": the socket may be empty, or the chip sits at another address");
  }
  return lines;
}

std::optional<std::uint16_t> OneValueOfAll(const std::vector<std::uint16_t>& words) {
  // Zero or one word yields no value, so a one-word read never raises the empty-socket warning.
  if (words.size() < 2) return std::nullopt;
  const std::uint16_t first = words.front();
  if (std::any_of(words.begin(), words.end(), [first](std::uint16_t word) { return word != first; })) {
    return std::nullopt;
  }
  return first;
}

ComparisonOffer ComparisonFileOffer(const ReadJudgement& verdict) {
  std::string warnings;
  for (const PublicImageResult& image : verdict.publicImages) {
    // Only images that decide and were not held warn; another model's image that matched is
    // skipped here.
    if (!image.decides || image.matches) continue;
    warnings += "WARNING: the words read at " + AddressText(image.first) + "-" +
                AddressText(image.first + image.chip.words - 1) + " differ from the public image of " +
                PublicImageName(image.chip) + ".\r";
  }
  if (!verdict.unstableOffsets.empty()) {
    warnings += "WARNING: the three reads disagree on " + Counted(verdict.unstableOffsets.size(), "word", "words") +
                ".\r";
  }
  // No warnings leaves the plain question with Yes as the default. Any warning puts the text
  // before the question, with a blank line between, and sets defaultNo.
  if (warnings.empty()) return {kCreateComparisonQuestion, false};
  return {warnings + "Kept as comparison data, these words would mark a faulty chip OK.\r\r" +
              kCreateComparisonQuestion,
          true};
}

std::string NoComparisonOfferLine(std::uint16_t value) {
  return "Not offered as comparison data: every word of the read is " + WordText(value);
}

}  // namespace vantrel
