#pragma once
// The microcode of the selected ROM: the opcode table for its model, its
// reference words (comparison data), the instruction line of each word read,
// and the listing of its reference words.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/rom_selection.h"
#include "microcode/opcode_table.h"
#include "microcode/reference_words.h"
#include "platform/effects.h"
#include "platform/text_list.h"

namespace vantrel {

inline constexpr const char* kFailedToLoadCodes = "ERROR: Failed to load codes file";
inline constexpr const char* kComparisonMissingRead =
    "ERROR: Program comparison data file missing or corrupt, cannot compare ROM data with original\r\rContinue?";
inline constexpr const char* kComparisonMissingList = "ERROR: Program comparison data file missing or corrupt";
inline constexpr const char* kUpdatingComparison = "Updating comparion file...";
inline constexpr const char* kFailedToSaveComparison = "ERROR: Failed to save comparison file";

// Appends the listing of the reference words `words` as microcode
// from address `start`: a heading, then one line per word for as many words
// as the table has entries, with repainting suspended.
void AppendRomListing(Effects& out, const OpcodeTable& table, const ReferenceWords& words, std::uint32_t start,
                      std::string_view sDisplayName);

// Whether what needs the table may go once it is built.
enum class ReadPreparation {
  kGo,
  kRefused,  // the user has been told why
  kAsk,      // a read without comparison data: kComparisonMissingRead is to be asked
};

class Microcode {
 public:
  // `programFolder` holds the codes file and the comparison files; it ends
  // with its separator.
  explicit Microcode(std::string programFolder) : sFilePath_(std::move(programFolder)) {}

  // Builds the opcode table for the model sCalc from the codes file, then
  // loads the reference words of the definition whose file ident is
  // sFileIdent (empty when none is selected) into compList. bProgMode: a ROM
  // read is about to start (a missing comparison file may be accepted) rather
  // than a listing. kRefused: the caller does not go on, and `out` tells the
  // user why; kAsk: a read finds no comparison data, and goes on only when
  // the user agrees. A codes record with a bad carry field is shown in an
  // error box (CodesFileError's text) and leaves the table as it was. Before a read, a
  // comparison file not as the program writes it, or of fewer than
  // `linesNeeded` lines, is named in the log with what is off; a read loads
  // only the `linesNeeded` lines it compares.
  ReadPreparation buildFile(Effects& out, std::string_view sCalc, bool bProgMode, std::string_view sFileIdent,
                            std::size_t linesNeeded = 0);

  // Writes `words` (a read's, in read order) as the comparison file of the
  // definition whose file ident is sFileIdent (empty when none is selected),
  // reporting in the log; true when the file was written. A file already
  // there is kept as <name>.hfl.bak once the new one is written; a save that
  // fails leaves both as they were, and the log line names the reason.
  bool CreateComparisonFile(Effects& out, std::string_view sFileIdent, const std::vector<std::uint16_t>& words);

  // Before the first word of a read of a ROM starting at iRomStart: the IF,
  // carry and jump state of the last read is forgotten. bIfGotoModel: the
  // definition uses IF-goto words.
  void StartRead(std::int32_t iRomStart, bool bIfGotoModel);
  // The instruction part of the log line of `word`, read at `offset` from the
  // start, with its comparison mark. The words of a read come in order, each
  // once: the line of a word depends on the words before it.
  std::string FindCalcCode(std::uint16_t word, std::int32_t offset);
  // The offsets of the words of this read marked Fail so far, in order.
  const std::vector<std::int32_t>& FailedOffsets() const { return read_.failedOffsets; }
  // The offsets of `words`, read from iRomStart, that their lines mark Fail:
  // a word that differs from its reference line, a word with no code. They
  // are marked anew, as a read of them would mark them.
  std::vector<std::int32_t> FailedOffsetsOf(const std::vector<std::uint16_t>& words, std::int32_t iRomStart,
                                            bool bIfGotoModel);

  // "List ROM opcodes": lists the reference words of the selected definition
  // (nothing selected: does nothing) as microcode in the log.
  void listOpsSBClick(Effects& out, const std::optional<SelectedChip>& selected);

  // The comparison file of a definition, or nothing when the ident could
  // lead out of the program folder.
  std::optional<std::string> ComparisonFileName(std::string_view sFileIdent) const;

  OpcodeTable aOpCodes;     // empty until the first build
  ReferenceWords compList;  // reference words of the selected definition

 private:
  bool LoadOpcodeTable(Effects& out, std::string_view sCalc);
  ReadPreparation LoadComparisonData(Effects& out, bool bProgMode, std::string_view sFileIdent,
                                     std::size_t linesNeeded);
  std::string InstructionText(std::uint16_t word, std::int32_t offset);
  // The verdict: appends the OK or Fail mark of `word` at `offset` to its
  // line; the line of a word with no code, marked Fail.
  void setOK(std::uint16_t word, std::int32_t offset, std::string& text);
  std::string NoCodeLine(std::int32_t offset);

  // The state of the read under way, advanced by every word's line.
  struct ReadState {
    std::int32_t iRomStart = 0;
    bool bIfGotoModel = false;       // the definition uses IF-goto words
    bool bIfGoto = false;            // the next word is the target of an IF word
    bool bCarryIns = false;          // the word before can set the carry
    bool bAfterConditional = false;  // the line before shows a conditional jump
    std::vector<std::int32_t> failedOffsets;  // the words marked Fail, for the verdict
  };
  ReadState read_;

  std::string sFilePath_;  // the program folder, with its trailing separator
};

}  // namespace vantrel
