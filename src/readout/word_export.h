#pragma once
// The words of a finished read in the file formats other tools load.

#include <optional>
#include <string>
#include <string_view>

#include "readout/finished_read.h"

namespace vantrel {

enum class ExportFormat {
  Obj,  // text for calculator simulators: a comment line, then "AAAA:WWWW" in octal ("[1]AAAA:WWWW" in the second bank)
  Bin,  // every word as two bytes, low byte first
  Hex,  // Intel HEX, every word as two bytes, low byte first, at byte address 2 x offset
};

// The format a file name asks for by its type (.obj, .bin, .hex in any letter
// case); no value for any other name.
std::optional<ExportFormat> ExportFormatOf(std::string_view fileName);

// Lines of the second bank carry "[1]"; those of the first carry "[0]" when
// `namesFirstBank` (a chip of a model with two banks: without it simulators
// load the lines into both banks).
std::string ObjText(const FinishedRead& read, bool namesFirstBank = false);
std::string BinBytes(const FinishedRead& read);
std::string IntelHexText(const FinishedRead& read);

std::string ExportBytes(const FinishedRead& read, ExportFormat format, bool namesFirstBank = false);

}  // namespace vantrel
