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

}  // namespace

FugBlocks FillListTo32(std::size_t iPC, const HexWords& SL) {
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
    if (stored != nullptr && i < stored->size() && (*stored)[i] == newImage[i]) continue;
    addNonBlank(newImage[i], progList);
  }
  return progList;
}

bool FugImage::LoadHexFileReported(const std::string& sFN, HexWords& LHX) {
  if (LoadHexFile(sFN, LHX)) return true;
  messages_.ShowError(kHexDataError);
  return false;
}

FugResult FugImage::LoadCompareFUGfile(const std::string& sFN, bool developerMode) {
  progList.clear();
  fugFileList.clear();
  const std::string firmwarePath = developerMode ? DefaultFirmwarePath() : sFN;

  // One reading serves both the words and, in developer mode, the copy that
  // becomes "fug.dat": what is saved is exactly what was sent.
  std::string text;
  HexWords newWords;
  if (!ReadWholeFile(firmwarePath, text) || !doINHX8M(text, newWords) || newWords.empty()) {
    messages_.ShowError(kHexDataError);
    return kFugFailed;
  }
  if (newWords.front() == 0) {
    messages_.ShowError(kTestModeError);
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
      if (!LoadHexFileReported(FugFilePath(), storedWords)) {
        messages_.ShowError(kFugLoadError);
        DeleteFUGfile();
        return kFugFailed;
      }
      const FugBlocks storedImage = FillListTo32(N, storedWords);
      progList = BlocksToProgram(newImage, &storedImage);
    }
  }

  if (!progList.empty()) return kFugToProgram;
  messages_.ShowInformation(kNothingNew);
  return kFugNothingNew;
}

void FugImage::SaveFUGfile() {
  if (WriteFileAtomically(FugFilePath(), ListText(fugFileList))) return;
  messages_.ShowError(kFugSaveError);
  DeleteFUGfile();
}

void FugImage::DeleteFUGfile() {
  const std::string path = FugFilePath();
  if (!FileExists(path)) return;
  std::error_code error;
  std::filesystem::remove(path, error);
  messages_.ShowError(FileExists(path) ? kFugDeleteError : kFugDeleted);
}

void FugImage::fugButtClick() {
  std::string text;
  if (!ReadWholeFile(DefaultFirmwarePath(), text)) {
    messages_.ShowError(kFugLoadError);
    return;
  }
  SetListText(fugFileList, text);
  SaveFUGfile();
}

}  // namespace vantrel
