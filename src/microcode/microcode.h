#pragma once
// The microcode of the selected ROM: the opcode table for its model, its
// reference words (comparison data), the instruction line of each word read,
// and the listing of its reference words.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/definition_record.h"
#include "microcode/opcode_table.h"
#include "platform/log_pane.h"
#include "platform/message_boxes.h"
#include "platform/text_list.h"

namespace vantrel {

inline constexpr const char* kFailedToLoadCodes = "ERROR: Failed to load codes file";
inline constexpr const char* kComparisonMissingRead =
    "ERROR: Program comparison data file missing or corrupt, cannot compare ROM data with original\r\rContinue?";
inline constexpr const char* kComparisonMissingList = "ERROR: Program comparison data file missing or corrupt";
inline constexpr const char* kUpdatingComparison = "Updating comparion file...";
inline constexpr const char* kFailedToSaveComparison = "ERROR: Failed to save comparison file";

// What the listing needs of the selected ROM IC definition.
struct SelectedRom {
  std::string sFileIdent;    // ROM name "-" model: names the comparison file
  std::string sDisplayName;  // ROM name " " model: the selector's text
  std::string sCalcModel;    // the calculator model
  std::int32_t iRomStart = 0;

  static SelectedRom FromRecord(const DefinitionRecord& record);
};

// Appends the listing of `words` (reference words, one a line) as microcode
// from address `start`: a heading, then one line per word for as many words
// as the table has entries, with repainting suspended.
void AppendRomListing(LogPane& log, const OpcodeTable& table, const TextList& words, std::uint32_t start,
                      std::string_view sDisplayName);

class Microcode {
 public:
  Microcode(LogPane& log, MessageBoxes& messages) : log_(log), messages_(messages) {}

  // Builds the opcode table for the model sCalc from the codes file, then
  // loads the reference words of the definition whose file ident is
  // sFileIdent (empty when none is selected) into compList. bProgMode: a ROM
  // read is about to start (a missing comparison file may be accepted) rather
  // than a listing. False means the caller does not go on; the user has been
  // told why. A codes record with a bad carry field is shown in an error box
  // (CodesFileError's text) and leaves the table as it was.
  bool buildFile(std::string_view sCalc, bool bProgMode, std::string_view sFileIdent);

  // Writes comparisonList as the comparison file of the definition whose file
  // ident is sFileIdent (empty when none is selected), reporting in the log.
  void CreateComparisonFile(std::string_view sFileIdent);

  // The instruction part of the log line of word I (0..1023) read at offset
  // iROMcount of a ROM starting at iRomStart, with its comparison mark; updates
  // bIfGoto and bCarryIns. The log's last line is the line of the word before.
  std::string FindCalcCode(std::int32_t I);

  // "List ROM opcodes": lists the reference words of the selected definition
  // (nothing selected: does nothing) as microcode in the log.
  void listOpsSBClick(const std::optional<SelectedRom>& selected);

  // The comparison file of a definition, or nothing when the ident could
  // lead out of the program folder.
  std::optional<std::string> ComparisonFileName(std::string_view sFileIdent) const;

  std::string sFilePath;  // the program folder, with its trailing separator
  OpcodeTable aOpCodes;   // empty until the first build
  TextList compList;      // reference words of the selected definition
  TextList comparisonList;  // words of the current or last ROM read

  // State of a ROM read, set by the read and advanced by FindCalcCode.
  std::int32_t iRomStart = 0;
  std::int32_t iROMcount = 0;  // offset of the current word; the read adds 1 after each
  bool bIfGotoModel = false;   // the definition uses IF-goto words
  bool bIfGoto = false;        // the current word is the target of an IF word
  bool bCarryIns = false;      // the word before can set the carry

 private:
  bool LoadOpcodeTable(std::string_view sCalc);
  bool LoadComparisonData(bool bProgMode, std::string_view sFileIdent);
  void setOK(std::int32_t I, std::string& text) const;

  LogPane& log_;
  MessageBoxes& messages_;
};

}  // namespace vantrel
