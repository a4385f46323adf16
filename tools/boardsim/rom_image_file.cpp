/*
 * Places the file of one --rom option on the board, choosing its form by the file name's
 * extension: .obj through ReadObjBanks, .bin and .hex through the program's ImportWords, any other
 * through TextRomImage. Refuse turns each refusal into a std::runtime_error beginning "ROM image",
 * built by DescribeHexRefusal. CheckWithinBank refuses any run of words that leaves the 4096 words
 * a 12-bit address reaches in its bank. An object file yields one image for each run of
 * consecutive given addresses in each bank; the other forms yield a single image.
 */
#include "boardsim/rom_image_file.h"

#include <optional>
#include <stdexcept>

#include "firmware/intel_hex.h"
#include "platform/number_text.h"
#include "readout/word_export.h"
#include "readout/word_import.h"

namespace vantrel::boardsim {

namespace {

constexpr std::uint32_t kSecondBank = 0x10000;
constexpr std::uint32_t kBankWords = 0x1000;  // the 12-bit addresses the program sends

[[noreturn]] void Refuse(const std::string& name, const HexRefusal& refusal) {
  throw std::runtime_error("ROM image " + DescribeHexRefusal(name, refusal));
}

// A chip's words must lie within its bank: the board never reaches a word
// beyond the 12-bit space. `first` is where the words placed from `start`
// begin.
void CheckWithinBank(std::uint32_t start, std::uint32_t first, std::size_t count, const std::string& name) {
  // The bank is the start rounded down to a multiple of 10000 hex: a run from 10FF0 of 20 hex
  // words needs FF0 + 20 = 1010 hex > 1000 hex places, so it is refused as running to 1100F,
  // beyond 10000-10FFF.
  const std::uint32_t bank = first / kSecondBank * kSecondBank;
  if (first - bank + count <= kBankWords) return;
  Refuse(name, {0, "placed at START " + IntToHex(start, 4) + ", its words run to " +
                       IntToHex(first + static_cast<std::uint32_t>(count) - 1, 4) + ", beyond the bank's " +
                       IntToHex(bank, 4) + "-" + IntToHex(bank + kBankWords - 1, 4)});
}

std::vector<RomImage> PlaceObj(std::uint32_t start, std::string_view bytes, const std::string& name) {
  // Each line's bank is added below as bank × 10000, so START itself must stay in the first bank.
  if (start >= kSecondBank) {
    Refuse(name, {0, "an object file's lines name their banks (\"[1]\" the second), so START lies below 10000, not " +
                         IntToHex(start, 4)});
  }
  ImportRefusal refusal;
  const std::optional<ObjBanks> banks = ReadObjBanks(bytes, refusal);
  if (!banks) Refuse(name, refusal);
  std::vector<RomImage> images;
  for (std::uint32_t bank = 0; bank < banks->size(); ++bank) {
    const std::vector<std::int16_t>& given = (*banks)[bank];
    for (std::uint32_t address = 0; address < given.size();) {
      // Negative entries are skipped and end a run, so one bank can yield several images.
      if (given[address] < 0) {
        ++address;
        continue;
      }
      // Bank 1, START 200 and address 10 give a chip start of 10210.
      RomImage run{bank * kSecondBank + start + address, {}};
      for (; address < given.size() && given[address] >= 0; ++address) {
        run.words.push_back(static_cast<std::uint16_t>(given[address]));
      }
      // Each run is checked on its own, at its own start.
      CheckWithinBank(start, run.start, run.words.size(), name);
      images.push_back(std::move(run));
    }
  }
  // An object file with no non-negative word at all is refused.
  if (images.empty()) Refuse(name, {0, "the file holds no words"});
  return images;
}

// The words of a binary image or an Intel HEX file, `count` of them, as the
// program's importer reads them from address 0 on.
std::vector<RomImage> PlaceWords(std::uint32_t start, std::string_view bytes, std::size_t count, ImportFormat form,
                                 const std::string& name) {
  // The bank is checked before the import, from START, for all `count` words.
  CheckWithinBank(start, start, count, name);
  ImportRefusal refusal;
  // The importer reads `count` words from address 0; a file that its bytes show to be of another
  // format than the extension names is refused below.
  std::optional<ImportedWords> imported = ImportWords(bytes, {0, static_cast<std::int32_t>(count)}, refusal);
  if (!imported) Refuse(name, refusal);
  if (imported->format != form) {
    Refuse(name, {0, std::string("its bytes are not of a .") + ImportFormatName(form) + " file"});
  }
  return {RomImage{start, std::move(imported->words)}};
}

}  // namespace

std::vector<RomImage> PlaceRomImage(std::uint32_t start, std::string_view fileBytes, const std::string& name) {
  const std::optional<ExportFormat> format = ExportFormatOf(name);
  if (!format) return {TextRomImage(start, fileBytes, name)};
  switch (*format) {
    case ExportFormat::Obj: return PlaceObj(start, fileBytes, name);
    // The word count is half the byte count, rounded down: nine bytes give four words.
    case ExportFormat::Bin: return PlaceWords(start, fileBytes, fileBytes.size() / 2, ImportFormat::Bin, name);
    case ExportFormat::Hex: break;
  }
  HexWords words;
  HexRefusal refusal;
  // The Intel HEX file is parsed here first to refuse a broken or empty one and to take
  // words.size() as the count PlaceWords imports.
  if (!doINHX8M(fileBytes, words, &refusal)) Refuse(name, refusal);
  if (words.empty()) Refuse(name, {0, "the file holds no words"});
  return PlaceWords(start, fileBytes, words.size(), ImportFormat::Hex, name);
}

std::vector<RomImage> LoadRomImages(std::uint32_t start, const std::string& path) {
  return PlaceRomImage(start, ReadRomImageFile(path), path);
}

}  // namespace vantrel::boardsim
