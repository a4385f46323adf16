#pragma once
// A finished read judged against the public ROM images of the known chips.

#include <vector>

#include "catalogue/known_chips.h"
#include "platform/text_list.h"
#include "readout/finished_read.h"

namespace vantrel {

// One line for every public image whose words the read covers and holds:
// "Public image: 0400-07FF are the words of 1818-0154 (25)". When the read's
// own chip (its display name) has a public image that it covers but does not
// hold, a line says so and what to do next. An empty line follows the lines;
// a read that covers no public image gets none.
TextList PublicImageLines(const std::vector<KnownChip>& knownChips, const FinishedRead& read);

}  // namespace vantrel
