/*
 * Turns the public image results of a read's judgement into log lines, one for each image that
 * matches or decides.
 */
#include "readout/public_image_lines.h"

#include "readout/word_text.h"

namespace vantrel {
namespace {

std::string RangeText(const PublicImageResult& image) {
  // The range runs from the image's first address over the chip's word count: first 0x400 with
  // 1024 words gives 0400-07FF.
  return AddressText(image.first) + "-" + AddressText(image.first + image.chip.words - 1);
}

}  // namespace

TextList PublicImageLines(const ReadJudgement& judgement) {
  TextList lines;
  for (const PublicImageResult& image : judgement.publicImages) {
    if (image.matches) {
      lines.push_back("Public image: " + RangeText(image) + " are the words of " + PublicImageName(image.chip));
    } else if (image.decides) {
      lines.push_back("Public image: " + RangeText(image) + " differ from " + PublicImageName(image.chip) +
                      ": a faulty chip, a bad contact or another revision; read it again or compare with a "
                      "comparison file");
    }
  }
  // The closing empty line is added only after at least one line.
  if (!lines.empty()) lines.push_back("");
  return lines;
}

}  // namespace vantrel
