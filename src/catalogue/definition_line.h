#pragma once
// A definition as its file holds it: one line, a tilde record of 14 fields,
// each followed by "~", in the order of the definition's members. This is
// the only place that knows the line.

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/definition_record.h"

namespace vantrel {

// The fields of any line, as GTW finds them: a field that no "~" ends is
// empty, and whatever follows the 14th "~" is kept as it is.
DefinitionRecord DefinitionOfLine(std::string_view line);

// The line of a definition. A definition read from a line of 14 fields or
// more (every line the loader takes) gives that line back byte for byte.
std::string DefinitionLine(const DefinitionRecord& record);

// The definition of a definition file's first line as the loader takes it:
// completed to 14 fields when it has only 11 or 12 ("0~" for each of fields
// 11, 12 and 13 that is empty), then checked: the hexadecimal fields (ROM and
// RAM start and size, bank switch instruction) must read as 0 or more and
// the flags must be flags. Nothing when a check fails.
std::optional<DefinitionRecord> ReadDefinitionLine(std::string_view line);

}  // namespace vantrel
