#pragma once
// Import Comparison Data: the words of a file of another tool (or of the
// Export) become the selected definition's comparison data, written as a
// read's words are, the old file kept as <name>.hfl.bak.

#include <string>
#include <string_view>

#include "catalogue/definition_record.h"
#include "microcode/microcode.h"
#include "platform/file_dialogs.h"
#include "platform/log_pane.h"

namespace vantrel {

// What the open dialog offers: the program folder and the formats.
OpenDialogSettings ImportDialog(const std::string& programFolder);

// The words for `record` from the file `path` (`shownName` names it in the
// log), written through `microcode` as the definition's comparison file.
// A file that is refused, or cannot be read, gets an "ERROR: " line naming
// the line and the reason, and nothing is written. True when the comparison
// file was written.
bool ImportComparisonData(const std::string& path, std::string_view shownName, const DefinitionRecord& record,
                          Microcode& microcode, LogPane& log);

}  // namespace vantrel
