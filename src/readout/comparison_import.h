#pragma once
// Import Comparison Data: the words of a file of another tool (or of the
// Export) become the selected definition's comparison data, written as a
// read's words are, the old file kept as <name>.hfl.bak.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/definition_record.h"
#include "catalogue/known_chips.h"
#include "microcode/microcode.h"
#include "platform/effects.h"
#include "platform/dialog_settings.h"
#include "platform/text_list.h"
#include "readout/word_import.h"

namespace vantrel {

// What the open dialog offers: the program folder and the formats.
OpenDialogSettings ImportDialog(const std::string& programFolder);

// The words of `target` in the file `path`; no value when it is refused or
// cannot be read, and then `refusal` says why.
std::optional<ImportedWords> ImportFile(const std::string& path, const ImportTarget& target, ImportRefusal& refusal);
// The same for a dump of one chip, wherever it was read (ImportDump).
std::optional<DumpWords> ImportDumpFile(const std::string& path, ImportRefusal& refusal);

// Words of a file for a definition's comparison data, before they are
// written: `question` is asked first, with No as its default, when they are
// not the definition's public image (they differ from it, or are another
// known part's).
struct ImportCandidate {
  ImportedWords imported;
  std::string doubts;                   // why they may be wrong, a line each; empty when none
  std::optional<std::string> question;  // the doubts, then whether to import them all the same
};

// The words for `record` from the file `path` (`shownName` names it in the
// log lines given to `out`). A file that is refused, or cannot be read, gets
// an "ERROR: " line naming the line and the reason: then nothing.
std::optional<ImportCandidate> ReadImport(const std::string& path, std::string_view shownName,
                                          const DefinitionRecord& record, const std::vector<KnownChip>& knownChips,
                                          Effects& out);

// Why `imported` may be wrong as the comparison data of `record`, a line each
// ending in CR; empty when the known chips give no reason to doubt them.
std::string ImportDoubts(const std::vector<KnownChip>& knownChips, const DefinitionRecord& record,
                         const ImportedWords& imported);

// Writes the words through `microcode` as the definition's comparison file,
// then judges them against the public images of the definition's model.
// True when the comparison file was written.
bool WriteImport(const ImportedWords& imported, std::string_view shownName, const DefinitionRecord& record,
                 Microcode& microcode, Effects& out, const std::vector<KnownChip>& knownChips);

// The lines of imported words against the public images of `model`: one for
// every image that lies within them, whether they hold it; or that none does.
TextList ImportedAgainstPublicImages(const std::vector<KnownChip>& knownChips, std::string_view model,
                                     const ImportedWords& imported);

}  // namespace vantrel
