#include "readout/after_read.h"

#include <optional>

#include "platform/atomic_file.h"
#include "readout/bank_partner.h"
#include "readout/file_names.h"
#include "readout/identify_chip.h"
#include "readout/log_text.h"
#include "readout/public_image_lines.h"
#include "readout/rom_checksum.h"
#include "readout/word_export.h"

namespace vantrel {
namespace {

constexpr const char* kLogTypes = "Text files|*.txt|All files|*.*";
constexpr const char* kExportTypes = "Simulator object files|*.obj|Binary, two bytes a word|*.bin|Intel HEX|*.hex";
constexpr const char* kLogIdentWithoutRead = "vantrel-log";

}  // namespace

AfterRead::AfterRead(std::string programFolder, LogPane& log, MessageBoxes& messages)
    : sFilePath_(std::move(programFolder)), log_(log), messages_(messages) {}

void AfterRead::Record(FinishedRead read) { reads_.Record(std::move(read)); }

void AfterRead::JudgeByPublicImages(const FinishedRead& read) { Append(PublicImageLines(knownChips_, read)); }

OpenDialogSettings AfterRead::LogDialog(const LocalTime& now, std::string_view selectedIdent) const {
  const std::string ident = selectedIdent.empty() ? kLogIdentWithoutRead : std::string(selectedIdent);
  return {sFilePath_ + ProposedFileName(ident, now, ".txt"), "txt", kLogTypes, true, false};
}

void AfterRead::SaveLog(const TextList& lines, const std::string& path, std::string_view shownPath) {
  if (!WriteFileAtomically(path, LogFileText(lines))) {
    messages_.ShowError("ERROR: Failed to save the log as " + std::string(shownPath));
    return;
  }
  log_.AppendLine("Log saved as " + std::string(shownPath));
}

std::optional<OpenDialogSettings> AfterRead::ExportDialog() {
  if (!ReadFor("Export Last Read As")) return std::nullopt;
  const FinishedRead& read = *reads_.Last();
  return OpenDialogSettings{sFilePath_ + ProposedFileName(read.chip.sFileIdent, read.readAt, ".obj"), "obj", kExportTypes,
                            true, false};
}

bool AfterRead::ExportLastRead(const std::string& path, std::string_view shownPath) {
  if (!HaveRead()) return false;
  const std::optional<ExportFormat> format = ExportFormatOf(path);
  if (!format) {
    messages_.ShowError(kExportTypeMessage);
    return false;
  }
  if (!WriteFileAtomically(path, ExportBytes(*reads_.Last(), *format))) {
    messages_.ShowError("ERROR: Failed to export the read to " + std::string(shownPath));
    return false;
  }
  log_.AppendLine("Last read exported as " + std::string(shownPath));
  return true;
}

void AfterRead::CompareReads() {
  if (ReadFor("Compare Reads")) Append(CompareLines(reads_.Previous(), *reads_.Last()));
}

void AfterRead::CheckChecksum(const DefinitionList& romDataList) {
  if (!ReadFor("Check ROM Checksum")) return;
  const FinishedRead& read = *reads_.Last();
  Append(ChecksumLines(read, [&](std::uint32_t address, unsigned bank) {
    return FindBankPartner(read.chip.sCalcModel, address, bank, romDataList, reads_, sFilePath_, knownChips_);
  }));
}

void AfterRead::IdentifyChip(const DefinitionList& romDataList) {
  if (ReadFor("Identify Chip")) Append(vantrel::IdentifyChip(reads_.Last()->words, sFilePath_, romDataList, knownChips_));
}

bool AfterRead::ReadFor(std::string_view command) {
  if (HaveRead()) return true;
  log_.AppendLine(std::string(command) + " needs a read first: press Read ROM");
  return false;
}

void AfterRead::Append(const TextList& lines) {
  for (const std::string& line : lines) log_.AppendLine(line);
}

}  // namespace vantrel
