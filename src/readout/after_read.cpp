/*
 * Carries out the commands on finished reads. It keeps the read history and the known chips,
 * checks through ReadFor that a read exists before each read-based command, and turns the outcomes
 * into log lines and boxes appended to the Effects. Save dialogs open in the program folder, with
 * names proposed from a chip ident and a time. Files are written through WriteFileAtomically, and
 * a failed write gives an error box naming the shown path.
 */
#include "readout/after_read.h"

#include <optional>

#include "platform/atomic_file.h"
#include "readout/bank_partner.h"
#include "readout/file_names.h"
#include "readout/identify_chip.h"
#include "readout/log_text.h"
#include "readout/rom_checksum.h"
#include "readout/word_export.h"

namespace vantrel {
namespace {

constexpr const char* kLogTypes = "Text files|*.txt|All files|*.*";
constexpr const char* kExportTypes = "Simulator object files|*.obj|Binary, two bytes a word|*.bin|Intel HEX|*.hex";
// The name the proposed log file takes when no chip is selected.
constexpr const char* kLogIdentWithoutRead = "vantrel-log";

// The lines, in order, for the log.
void Append(const TextList& lines, Effects& out) {
  for (const std::string& line : lines) out.Line(line);
}

}  // namespace

AfterRead::AfterRead(std::string programFolder) : sFilePath_(std::move(programFolder)) {}

void AfterRead::Record(FinishedRead read) { reads_.Record(std::move(read)); }

OpenDialogSettings AfterRead::LogDialog(const LocalTime& now, std::string_view selectedIdent) const {
  const std::string ident = selectedIdent.empty() ? kLogIdentWithoutRead : std::string(selectedIdent);
  return {sFilePath_ + ProposedFileName(ident, now, ".txt"), "txt", kLogTypes, true, false};
}

void AfterRead::SaveLog(const TextList& lines, const std::string& path, std::string_view shownPath,
                        Effects& out) const {
  if (!WriteFileAtomically(path, LogFileText(lines))) {
    out.Message(Box::kError, "ERROR: Failed to save the log as " + std::string(shownPath));
    return;
  }
  out.Line("Log saved as " + std::string(shownPath));
}

std::optional<OpenDialogSettings> AfterRead::ExportDialog(Effects& out) const {
  if (!ReadFor("Export Last Read As", out)) return std::nullopt;
  // ReadFor has just confirmed that Last is not null, so it can be dereferenced here.
  const FinishedRead& read = *reads_.Last();
  return OpenDialogSettings{sFilePath_ + ProposedFileName(read.chip.sFileIdent, read.readAt, ".obj"), "obj", kExportTypes,
                            true, false};
}

bool AfterRead::ExportLastRead(const std::string& path, std::string_view shownPath, Effects& out) const {
  // Without a read this returns false and logs nothing; the need for a read is logged by
  // ExportDialog.
  if (!HaveRead()) return false;
  // The name of the path chooses the format, such as a name ending in .bin. A name with no known
  // ending gets the box listing the three endings allowed.
  const std::optional<ExportFormat> format = ExportFormatOf(path);
  if (!format) {
    out.Message(Box::kError, kExportTypeMessage);
    return false;
  }
  const FinishedRead& read = *reads_.Last();
  // Whether the read's model has banks, looked up in the known chips, is passed on to shape the
  // exported bytes.
  if (!WriteFileAtomically(path, ExportBytes(read, *format, ModelHasBanks(knownChips_, read.chip.sCalcModel)))) {
    out.Message(Box::kError, "ERROR: Failed to export the read to " + std::string(shownPath));
    return false;
  }
  out.Line("Last read exported as " + std::string(shownPath));
  return true;
}

void AfterRead::CompareReads(Effects& out) const {
  if (ReadFor("Compare Reads", out)) Append(CompareLines(reads_.Previous(), *reads_.Last()), out);
}

std::optional<ChecksumReport> AfterRead::CheckChecksum(const DefinitionList& romDataList, Effects& out) const {
  if (!ReadFor("Check ROM Checksum", out)) return std::nullopt;
  const FinishedRead& read = *reads_.Last();
  // The lambda is called with a block's address and bank. It finds the block's other-bank words
  // through FindBankPartner, which searches the definitions, this run's reads, the comparison
  // files in the program folder and the known chips.
  ChecksumReport report = Checksums(read, [&](std::uint32_t address, unsigned bank) {
    return FindBankPartner(read.chip.sCalcModel, address, bank, romDataList, reads_, sFilePath_, knownChips_);
  });
  // The lines are logged, and the report is also returned, so the caller has the block outcomes as
  // well as the text.
  Append(report.lines, out);
  return report;
}

void AfterRead::IdentifyChip(const DefinitionList& romDataList, Effects& out) const {
  if (ReadFor("Identify Chip", out)) {
    Append(vantrel::IdentifyChip(reads_.Last()->words, sFilePath_, romDataList, knownChips_), out);
  }
}

bool AfterRead::ReadFor(std::string_view command, Effects& out) const {
  if (HaveRead()) return true;
  // For example: "Compare Reads needs a read first: press Read ROM".
  out.Line(std::string(command) + " needs a read first: press Read ROM");
  return false;
}

}  // namespace vantrel
