#pragma once
// The commands on finished reads, as the window offers them: Save Log As,
// Export Last Read As, Compare Reads, Check ROM Checksum and Identify Chip.
// They decide every line, byte and message, and give the lines and boxes as
// effects appended to `out`; the window asks for the file names and applies
// the effects.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/definition_record.h"
#include "catalogue/known_chips.h"
#include "platform/effects.h"
#include "platform/dialog_settings.h"
#include "platform/text_list.h"
#include "readout/finished_read.h"
#include "readout/read_compare.h"
#include "readout/read_history.h"
#include "readout/rom_checksum.h"

namespace vantrel {

inline constexpr const char* kExportTypeMessage = "Choose a file name ending in .obj, .bin or .hex";

class AfterRead {
 public:
  // `programFolder` (with its separator) is where the save dialogs open and
  // where Identify Chip looks for comparison data.
  explicit AfterRead(std::string programFolder);

  // A read that ended with "Success!", or the majority of a series: the
  // commands work on it from now on.
  void Record(FinishedRead read);
  // The rows of the known chips table, which reads are judged against.
  void UseKnownChips(std::vector<KnownChip> knownChips) { knownChips_ = std::move(knownChips); }

  // A read has been recorded: the commands but Save Log As need one.
  bool HaveRead() const { return reads_.Last() != nullptr; }
  const ReadHistory& Reads() const { return reads_; }

  // Save Log As: what the save dialog offers at `now`, named after the
  // selected chip (`selectedIdent`, empty when none), then the log's lines
  // written to `path` (`shownPath` names it in the log or a message).
  OpenDialogSettings LogDialog(const LocalTime& now, std::string_view selectedIdent) const;
  void SaveLog(const TextList& lines, const std::string& path, std::string_view shownPath, Effects& out) const;

  // Export Last Read As: what the save dialog offers, or nothing without a
  // read (the log says a read is needed), then the last read written in the
  // format the name of `path` asks for.
  std::optional<OpenDialogSettings> ExportDialog(Effects& out) const;
  // False when nothing was written (the error box has said why).
  bool ExportLastRead(const std::string& path, std::string_view shownPath, Effects& out) const;

  // The lines of each command, for the log. Without a read they log
  // that a read is needed first.
  void CompareReads(Effects& out) const;
  // A bank-switched block takes the other bank from the definitions of
  // `romDataList`, or learns of it from the known chips.
  // How the blocks came out; nothing without a read.
  std::optional<ChecksumReport> CheckChecksum(const DefinitionList& romDataList, Effects& out) const;
  // Against every comparison file of the program folder, named by the
  // definitions of `romDataList` that own them, and the public images of
  // the known chips.
  void IdentifyChip(const DefinitionList& romDataList, Effects& out) const;

 private:
  // True with a read; without one, logs that `command` needs one.
  bool ReadFor(std::string_view command, Effects& out) const;

  std::string sFilePath_;
  ReadHistory reads_;
  std::vector<KnownChip> knownChips_;
};

}  // namespace vantrel
