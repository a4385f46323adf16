#pragma once
// A finished read's verdict against the public ROM images of the known chips,
// as log lines.

#include "platform/text_list.h"
#include "readout/read_judgement.h"

namespace vantrel {

// One line for every public image the read holds: "Public image: 0400-07FF
// are the words of 1818-0154 (25)", and for every image of the chip's model
// that decides the verdict and that the read does not hold, a line saying so
// and what to do next. An empty line follows the lines; a read that covers
// no public image gets none.
TextList PublicImageLines(const ReadJudgement& judgement);

}  // namespace vantrel
