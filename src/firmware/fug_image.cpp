/*
 * Turns a firmware HEX file into 32-word blocks to program and keeps the FUG file in the program
 * folder. LoadCompareFUGfile reads the firmware file once and refuses it when it is unreadable or
 * empty, or when its first word is 0. It cuts the words into blocks with FillListTo32 and picks
 * the non-blank ones with BlocksToProgram. In developer mode, when "fug.dat" exists, only blocks
 * that differ from its blocks are picked. Boxes go to `out` as effects, and a refused file's
 * reason stays in refusalLine. A failed save or an unreadable FUG file leads to deleting
 * "fug.dat".
 */
#include "firmware/fug_image.h"

#include <algorithm>
#include <filesystem>

#include "platform/atomic_file.h"

namespace vantrel {
namespace {

constexpr const char* kHexDataError = "ERROR: Hex file data error";
constexpr const char* kTestModeError = "ERROR: Test Mode set in HEX source file";
constexpr const char* kFugLoadError = "ERROR: Failed to load FUG file";
constexpr const char* kFugSaveError = "ERROR: Failed to save FUG file";
constexpr const char* kFugDeleteError = "ERROR: Failed to delete FUG file\rDelete manually";
constexpr const char* kFugDeleted = "FUG file deleted";
constexpr const char* kNothingNew = "There is no new FUG data to program";

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool IsPlainFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

FugBlocks FillListTo32(std::size_t iPC, const HexWords& SL) {
  // Example: iPC 70 with 70 words whose last five are blank gives count 65 and blockCount (65 +
  // 31) / 32 = 3. The blocks start at 0, 32 and 64, and the last holds word 64 and 31 blanks. At
  // most 0x3F00 / 32 = 504 blocks are kept.
  std::size_t count = std::min(iPC, SL.size());
  while (count > 0 && SL[count - 1] == iBlank16F) --count;

  FugBlocks blocks;
  const std::size_t blockCount = (count + progBlkSize - 1) / progBlkSize;
  const std::size_t kept = std::min<std::size_t>(blockCount, iBootStart / progBlkSize);
  blocks.reserve(kept);
  for (std::size_t b = 0; b < kept; ++b) {
    FugBlock block;
    block.address = static_cast<int>(b * progBlkSize);
    block.words.fill(iBlank16F);
    const std::size_t first = b * progBlkSize;
    const std::size_t last = std::min(count, first + progBlkSize);
    std::copy(SL.begin() + static_cast<std::ptrdiff_t>(first), SL.begin() + static_cast<std::ptrdiff_t>(last),
              block.words.begin());
    blocks.push_back(block);
  }
  return blocks;
}

void addNonBlank(const FugBlock& block, FugBlocks& progList) {
  const bool blank = std::all_of(block.words.begin(), block.words.end(),
                                 [](std::uint16_t word) { return word == iBlank16F; });
  if (!blank) progList.push_back(block);
}

FugBlocks BlocksToProgram(const FugBlocks& newImage, const FugBlocks* stored) {
  FugBlocks progList;
  for (std::size_t i = 0; i < newImage.size(); ++i) {
    // A block is unchanged only at the same index with equal address and words. A new all-blank
    // block is never listed, even where the stored one differs.
    if (stored != nullptr && i < stored->size() && (*stored)[i] == newImage[i]) continue;
    addNonBlank(newImage[i], progList);
  }
  return progList;
}

void FugImage::ReportRefusal(Effects& out, const std::string& path, const HexRefusal& refusal) {
  // Only the file's name, not its folder, goes into refusalLine.
  refusalLine = DescribeHexRefusal(std::filesystem::path(path).filename().string(), refusal);
  out.Message(Box::kError, kHexDataError);
}

bool FugImage::LoadHexFileReported(Effects& out, const std::string& sFN, HexWords& LHX) {
  HexRefusal refusal;
  if (LoadHexFile(sFN, LHX, &refusal)) return true;
  ReportRefusal(out, sFN, refusal);
  return false;
}

FugResult FugImage::LoadCompareFUGfile(Effects& out, const std::string& sFN, bool developerMode) {
  progList.clear();
  fugFileList.clear();
  refusalLine.clear();
  // In developer mode sFN is not used.
  firmwarePath = developerMode ? DefaultFirmwarePath() : sFN;

  // One reading serves both the words and, in developer mode, the copy that
  // becomes "fug.dat": what is saved is exactly what was sent.
  std::string text;
  HexWords newWords;
  // This default stands for an unreadable file; doINHX8M overwrites it when it refuses the text.
  HexRefusal refusal{0, kHexFileUnreadable};
  const bool read = ReadWholeFile(firmwarePath, text) && doINHX8M(text, newWords, &refusal);
  if (read && newWords.empty()) refusal = {0, "holds no words"};
  if (!read || newWords.empty()) {
    ReportRefusal(out, firmwarePath, refusal);
    return kFugFailed;
  }
  // A first word of 0 is refused as test mode before any block is made.
  if (newWords.front() == 0) {
    out.Message(Box::kError, kTestModeError);
    return kFugFailed;
  }
  const std::size_t N = newWords.size();
  const FugBlocks newImage = FillListTo32(N, newWords);

  if (!developerMode) {
    progList = BlocksToProgram(newImage, nullptr);
  } else {
    SetListText(fugFileList, text);
    if (!FileExists(FugFilePath())) {
      progList = BlocksToProgram(newImage, nullptr);
    } else {
      HexWords storedWords;
      // Once the unreadable FUG file is removed, the next preparation finds no "fug.dat" and sends
      // every non-blank block.
      if (!LoadHexFileReported(out, FugFilePath(), storedWords)) {
        out.Message(Box::kError, kFugLoadError);
        DeleteFUGfile(out);
        return kFugFailed;
      }
      // The stored words are cut to the new image's length N, so stored words beyond it never
      // count.
      const FugBlocks storedImage = FillListTo32(N, storedWords);
      progList = BlocksToProgram(newImage, &storedImage);
    }
  }

  if (!progList.empty()) return kFugToProgram;
  out.Message(Box::kInformation, kNothingNew);
  return kFugNothingNew;
}

void FugImage::SaveFUGfile(Effects& out) {
  if (WriteFileAtomically(FugFilePath(), ListText(fugFileList))) return;
  out.Message(Box::kError, kFugSaveError);
  DeleteFUGfile(out);
}

void FugImage::DeleteFUGfile(Effects& out) { ReportRemoval(out, RemoveFUGfile()); }

FugRemoval FugImage::RemoveFUGfile() {
  const std::string path = FugFilePath();
  if (!IsPlainFile(path)) return FugRemoval::kNone;
  std::error_code error;
  std::filesystem::remove(path, error);  // a link goes, its target stays
  // Success is judged by whether the path still exists afterwards, not by the error code.
  return FileExists(path) ? FugRemoval::kStillThere : FugRemoval::kRemoved;
}

void FugImage::ReportRemoval(Effects& out, FugRemoval removal) {
  switch (removal) {
    case FugRemoval::kNone: return;
    // Both outcomes are shown as error boxes, a successful delete included.
    case FugRemoval::kRemoved: out.Message(Box::kError, kFugDeleted); return;
    case FugRemoval::kStillThere: out.Message(Box::kError, kFugDeleteError); return;
  }
}

void FugImage::fugButtClick(Effects& out) {
  std::string text;
  // An unreadable default firmware file leaves fugFileList and "fug.dat" as they were.
  if (!ReadWholeFile(DefaultFirmwarePath(), text)) {
    out.Message(Box::kError, kFugLoadError);
    return;
  }
  SetListText(fugFileList, text);
  SaveFUGfile(out);
}

}  // namespace vantrel
