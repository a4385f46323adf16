#pragma once
// The firmware upgrade image: the words of a firmware HEX file cut into
// 32-word blocks, the blocks to program, and the FUG file "fug.dat" beside the
// executable, a copy of the firmware file the board was last flashed with.
// In developer mode the firmware file is always "firmware.hex" beside the
// executable, and only blocks that differ from "fug.dat" are sent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "firmware/intel_hex.h"
#include "platform/effects.h"
#include "platform/text_list.h"

namespace vantrel {

inline constexpr int progBlkSize = 32;
// Blocks from this word address up are the boot loader's and are never kept.
inline constexpr int iBootStart = 0x3F00;

inline constexpr const char* kFugFileName = "fug.dat";
inline constexpr const char* kDefaultFirmwareName = "firmware.hex";

// One block of the image: its first word's address (0, 32, 64, ...) and its
// 32 words in address order.
struct FugBlock {
  int address = 0;
  std::array<std::uint16_t, progBlkSize> words{};

  bool operator==(const FugBlock&) const = default;
};
using FugBlocks = std::vector<FugBlock>;

// The first iPC words of SL (all of them if it is shorter) as blocks: trailing
// blank words are cut, the rest filled with blanks to a whole block, and
// blocks at iBootStart and above dropped.
FugBlocks FillListTo32(std::size_t iPC, const HexWords& SL);

// Adds `block` to `progList` unless all its words are blank.
void addNonBlank(const FugBlock& block, FugBlocks& progList);

// The blocks to program: every non-blank block of `newImage` that `stored`
// (may be null: no stored image) lacks or holds otherwise, in order.
FugBlocks BlocksToProgram(const FugBlocks& newImage, const FugBlocks* stored);

// Results of LoadCompareFUGfile.
enum FugResult : int { kFugFailed = 0, kFugToProgram = 1, kFugNothingNew = 2 };

// What removing "fug.dat" found and did. Only a plain file (or a link to one)
// is removed: a folder, a pipe or a device of that name is left alone.
enum class FugRemoval { kNone, kRemoved, kStillThere };

class FugImage {
 public:
  // `programFolder` ends with a separator; "fug.dat" and the default firmware
  // file lie there.
  explicit FugImage(std::string programFolder) : sFilePath(std::move(programFolder)) {}

  std::string sFilePath;  // the program folder
  std::string DefaultFirmwarePath() const { return sFilePath + kDefaultFirmwareName; }
  std::string FugFilePath() const { return sFilePath + kFugFileName; }

  // Prepares progList from the firmware file: sFN, or in developer mode the
  // default firmware file compared with "fug.dat". Its boxes go to `out`.
  FugResult LoadCompareFUGfile(Effects& out, const std::string& sFN, bool developerMode);
  // Writes fugFileList to "fug.dat" (atomically); on failure reports and
  // deletes the file, which no longer matches the board.
  void SaveFUGfile(Effects& out);
  // Deletes "fug.dat" if it is a plain file and reports how that went.
  void DeleteFUGfile(Effects& out);
  // Removes a plain "fug.dat" without a word: while the board is being
  // flashed, the file no longer tells what the board holds.
  FugRemoval RemoveFUGfile();
  // Reports a removal as DeleteFUGfile does.
  void ReportRemoval(Effects& out, FugRemoval removal);
  // "Init FUG": the default firmware file becomes "fug.dat", unexamined.
  void fugButtClick(Effects& out);

  FugBlocks progList;      // the blocks to program, ascending
  TextList fugFileList;    // developer mode: the lines of the firmware file
  std::string firmwarePath;  // the firmware file of the last preparation
  // After a failed preparation: why the HEX reader refused a file, such as
  // "firmware.hex line 18: checksum 3C, expected 3D"; empty when it did not.
  std::string refusalLine;

 private:
  // LoadHexFile that shows "ERROR: Hex file data error" when it fails.
  bool LoadHexFileReported(Effects& out, const std::string& sFN, HexWords& LHX);
  // Shows "ERROR: Hex file data error" and keeps why `path` was refused.
  void ReportRefusal(Effects& out, const std::string& path, const HexRefusal& refusal);
};

}  // namespace vantrel
