#include "microcode/microcode.h"

#include <filesystem>

#include "catalogue/catalogue_files.h"
#include "catalogue/definition_record.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

constexpr const char* kComparisonBackupExtension = ".bak";

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

std::optional<std::string> Microcode::ComparisonFileName(std::string_view sFileIdent) const {
  return CatalogueFilePath(sFilePath_, sFileIdent, kComparisonExtension);
}

ReadPreparation Microcode::buildFile(Effects& out, std::string_view sCalc, bool bProgMode,
                                     std::string_view sFileIdent, std::size_t linesNeeded) {
  compList.clear();
  if (!LoadOpcodeTable(out, sCalc)) return ReadPreparation::kRefused;
  return LoadComparisonData(out, bProgMode, sFileIdent, linesNeeded);
}

bool Microcode::LoadOpcodeTable(Effects& out, std::string_view sCalc) {
  TextList records;
  if (!LoadBinaryFile(sFilePath_ + kCodesFileName, records)) {
    out.Message(Box::kMessage, kFailedToLoadCodes);
    return false;
  }
  DeleteComments(records);
  try {
    aOpCodes = BuildOpcodeTable(records, sCalc);
  } catch (const CodesFileError& error) {
    // Ends the command that asked for the table here, not in the toolkit's
    // event handling it was called from.
    out.Message(Box::kError, error.what());
    return false;
  }
  return true;
}

ReadPreparation Microcode::LoadComparisonData(Effects& out, bool bProgMode, std::string_view sFileIdent,
                                              std::size_t linesNeeded) {
  const std::optional<std::string> fileName = ComparisonFileName(sFileIdent);
  TextList lines;
  // A read compares only the lines of its words: a huge file costs no more.
  const bool loaded = fileName && (linesNeeded > 0 ? LoadBinaryFileHead(*fileName, linesNeeded, lines)
                                                   : LoadBinaryFile(*fileName, lines));
  if (loaded) {
    compList = ReferenceWords(lines);
    // Said before a read, whose marks depend on the form; a listing shows
    // every line as it is.
    const std::string report = bProgMode ? compList.FormReport(linesNeeded) : std::string();
    if (!report.empty()) {
      out.Line("Comparison file " + std::filesystem::path(*fileName).filename().string() +
                      " is not in the form the program writes: " + report);
    }
    return ReadPreparation::kGo;
  }
  compList.clear();
  if (bProgMode) return ReadPreparation::kAsk;
  out.Message(Box::kInformation, kComparisonMissingList);
  return ReadPreparation::kRefused;
}

bool Microcode::CreateComparisonFile(Effects& out, std::string_view sFileIdent, const std::vector<std::uint16_t>& words) {
  const std::optional<std::string> fileName = ComparisonFileName(sFileIdent);
  TextList lines;
  lines.reserve(words.size());
  for (const std::uint16_t word : words) lines.push_back(IntToHex(word, 3));
  // The file replaced is kept beside as <name>.bak (a damaged one too, or one
  // of another key), and only once the new one is written: a save that fails
  // leaves both as they were.
  bool written = false;
  std::string note;
  if (fileName) {
    const std::string backup = *fileName + kComparisonBackupExtension;
    const SaveKeepingCopy save = WriteFileKeepingCopy(*fileName, backup, EncodeBinaryList(lines));
    written = save.saved;
    if (save.copied) {
      note = "the old one kept as " + NameOf(backup);
    } else if (save.copyFailed) {
      note = "the old one could not be kept as " + NameOf(backup);
    } else if (!save.saved) {
      note = NameOf(*fileName) + ": " + save.reason;
    }
  }
  std::string line = kUpdatingComparison;
  // Said before the "..." that the result word follows.
  if (!note.empty()) line.insert(line.rfind("..."), " (" + note + ")");
  out.Line(line);
  out.Result(written ? iresOk : iresFail);
  if (!written) out.Message(Box::kMessage, kFailedToSaveComparison);
  out.Line("");
  return written;
}

}  // namespace vantrel
