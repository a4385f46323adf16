/*
 * Parses the known-chips table into KnownChip rows and serves them to the catalogue. Lines reach
 * TableReader::Line from memory through ReadKnownChips, or from the file in pieces through
 * LoadKnownChips. Line splits each one with Fields, ReadLine checks the ten columns in order, and
 * a repeated (part, model) is refused. Refused lines are logged up to a limit, and Finish counts
 * the rest. The later functions only read rows: they give display texts, build a row's definition
 * and compare a read's words with the rows' hashes.
 */
#include "catalogue/known_chips.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "catalogue/chip_check.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "platform/sha256.h"

namespace vantrel {
namespace {

constexpr std::size_t kFields = 10;
// One bank's words: a row's start runs from 0 to FFFF, and its start plus its words reaches at
// most 10000.
constexpr std::int32_t kBankWords = 0x10000;
constexpr std::size_t kHashDigits = 64;
constexpr std::string_view kEmpty = "-";

constexpr std::array<std::pair<std::string_view, ChipKind>, 4> kKinds = {{
    {"ROM", ChipKind::Rom},
    {"ROM/anode", ChipKind::RomAnodeDriver},
    {"ROM/RAM", ChipKind::RomRam},
    {"CPU-ROM", ChipKind::CpuRom},
}};
constexpr std::array<std::pair<std::string_view, WordsFrom>, 4> kSources = {{
    {"-", WordsFrom::Unknown},
    {"dump", WordsFrom::Dump},
    {"source", WordsFrom::Source},
    {"dump+source", WordsFrom::DumpAndSource},
}};

template <typename Value, std::size_t N>
std::optional<Value> Named(const std::array<std::pair<std::string_view, Value>, N>& names, std::string_view text) {
  for (const auto& [name, value] : names) {
    if (name == text) return value;
  }
  return std::nullopt;
}

// The blank-separated fields of a line: the first kFields + 1 of them kept
// (enough to tell a row from a line of too many), every one counted.
struct LineFields {
  std::array<std::string_view, kFields + 1> kept;
  std::size_t count = 0;
  std::string_view operator[](std::size_t i) const { return kept[i]; }
};

// The carriage return counts as a blank, so a CR LF line end split at the LF leaves no stray
// character in the last field.
bool IsFieldBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Runs of blanks separate fields, so no field is ever empty: "  25   ROM " gives the two fields 25
// and ROM.
LineFields Fields(std::string_view line) {
  LineFields fields;
  std::size_t at = 0;
  while (at < line.size()) {
    if (IsFieldBlank(line[at])) {
      ++at;
      continue;
    }
    std::size_t stop = at + 1;
    while (stop < line.size() && !IsFieldBlank(line[stop])) ++stop;
    if (fields.count < fields.kept.size()) fields.kept[fields.count] = line.substr(at, stop - at);
    ++fields.count;
    at = stop;
  }
  return fields;
}

// A hexadecimal field from 0 to `max`.
std::optional<std::int32_t> Hex(std::string_view text, std::int32_t max) {
  // Text that is no number falls back to -1, so it is refused along with any negative value and
  // any value above max; max itself passes.
  const std::int32_t value = StrToHexDef(text, -1);
  if (value < 0 || value > max) return std::nullopt;
  return value;
}

// Exactly 64 characters, each 0-9 or a-f; upper-case digits are refused.
bool IsHash(std::string_view text) {
  return text.size() == kHashDigits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A field as a message shows it: cut after kShownFieldLength characters.
std::string Shown(std::string_view text) {
  if (text.size() <= kShownFieldLength) return std::string(text);
  return std::string(text.substr(0, kShownFieldLength)) + "...";
}

std::string Quoted(std::string_view text) { return "\"" + Shown(text) + "\""; }

// The row of one line, or why it is left out.
struct LineResult {
  KnownChip chip;
  std::string refusal;
};

LineResult ReadLine(const LineFields& fields) {
  LineResult result;
  KnownChip& chip = result.chip;
  // Sets the reason and returns the result with whatever chip fields were filled so far; after a
  // refusal the caller reads only the reason.
  auto refuse = [&result](std::string why) {
    result.refusal = std::move(why);
    return result;
  };
  if (fields.count != kFields) {
    return refuse("it has " + std::to_string(fields.count) + " fields, not " + std::to_string(kFields));
  }
  chip.model = std::string(fields[0]);
  if (std::find(aCalcModels.begin(), aCalcModels.end(), chip.model) == aCalcModels.end()) {
    return refuse("no calculator model " + Quoted(fields[0]));
  }
  // A part of "-" leaves part empty, which makes the row a block without a part number, and such a
  // row skips the dialog and duplicate checks.
  if (fields[1] != kEmpty) chip.part = std::string(fields[1]);
  const std::optional<ChipKind> kind = Named(kKinds, fields[2]);
  if (!kind) return refuse("no chip kind " + Quoted(fields[2]));
  chip.kind = *kind;
  const std::optional<std::int32_t> start = Hex(fields[3], kBankWords - 1);
  if (!start) return refuse("the ROM start " + Quoted(fields[3]) + " is no address from 0 to FFFF");
  chip.romStart = *start;
  // The word count may reach the end of the bank and no further: a start of FC00 allows 1 to 400
  // words.
  const std::optional<std::int32_t> words = Hex(fields[4], kBankWords - chip.romStart);
  if (!words || *words == 0) return refuse("the word count " + Quoted(fields[4]) + " does not fit its bank");
  chip.words = *words;
  if (fields[5] == "0") {
    chip.bank = ChipBank::Zero;
  } else if (fields[5] == "1") {
    chip.bank = ChipBank::One;
  } else if (fields[5] != kEmpty) {
    return refuse("the bank " + Quoted(fields[5]) + " is not 0, 1 or -");
  }
  // RAM start and size are either both "-" or both given; when both are "-", the chip keeps 0 and
  // 0.
  if ((fields[6] == kEmpty) != (fields[7] == kEmpty)) return refuse("it has a RAM start or size, not both");
  if (fields[6] != kEmpty) {
    const std::optional<std::int32_t> ramStart = Hex(fields[6], kMaxRamStart);
    const std::optional<std::int32_t> ramSize = Hex(fields[7], kMaxRamSize);
    if (!ramStart || !ramSize) return refuse("the RAM " + Quoted(fields[6]) + " " + Quoted(fields[7]) + " is out of range");
    chip.ramStart = *ramStart;
    chip.ramSize = *ramSize;
  }
  if (fields[8] != kEmpty) {
    if (!IsHash(fields[8])) return refuse("the SHA-256 is not 64 lower-case hexadecimal digits");
    chip.sha256 = std::string(fields[8]);
  }
  const std::optional<WordsFrom> from = Named(kSources, fields[9]);
  if (!from) return refuse("no source of words " + Quoted(fields[9]));
  chip.wordsFrom = *from;
  // With an empty list and index -1, the duplicate check finds nothing. The hexadecimal rewrite
  // that CheckData makes lands in the local copy and is then discarded.
  if (!chip.part.empty()) {
    ChipFields dialog = ChipFieldsFromRecord(KnownChipDefinition(chip));
    const ChipCheck check = CheckData(dialog, {}, -1);
    if (!check.Passed()) return refuse("the chip dialog refuses its definition: " + check.message);
  }
  return result;
}

// Takes the table line by line, as the text or the file gives them.
class TableReader {
 public:
  // One line, without its line feed.
  void Line(std::string_view line) {
    // Counted before any skip, so comment and blank lines are numbered too and the log's numbers
    // match the text.
    ++lineNumber_;
    // A row is some 150 characters: a far longer line is looked at only as
    // far as a comment shows.
    const bool tooLong = line.size() > kLongestKnownChipsLine;
    // Only the first kLongestKnownChipsLine characters are split, so a long comment is still
    // recognised by its leading "#".
    const LineFields fields = Fields(line.substr(0, kLongestKnownChipsLine));
    // A blank line is skipped unless it is too long, and a "#" line is skipped at any length;
    // front() is defined because a field is never empty.
    if (fields.count == 0 ? !tooLong : fields[0].front() == '#') return;
    if (tooLong) return LeaveOut("it is longer than " + std::to_string(kLongestKnownChipsLine) + " characters");
    LineResult result = ReadLine(fields);
    if (result.refusal.empty() && !result.chip.part.empty()) {
      // A part is one definition of its model: a second row would be a second file of the same name.
      const auto [first, isNew] = partLines_.try_emplace({result.chip.part, result.chip.model}, lineNumber_);
      if (!isNew) {
        result.refusal = Shown(KnownChipName(result.chip)) + " is on line " + std::to_string(first->second) + " already";
      }
    }
    if (!result.refusal.empty()) return LeaveOut(std::move(result.refusal));
    table_.rows.push_back(std::move(result.chip));
  }

  // For example, 13 lines left out give 10 named log lines and then "3 more lines left out". The
  // table is moved out, so the reader is done after this.
  KnownChipTable Finish() {
    if (leftOut_ > kKnownChipsLinesShown) {
      table_.log.push_back("Known chips: " + std::to_string(leftOut_ - kKnownChipsLinesShown) +
                           " more lines left out");
    }
    return std::move(table_);
  }

 private:
  // Only the first lines left out are named: a damaged table says what is
  // wrong in a few lines, however long it is.
  void LeaveOut(std::string why) {
    if (++leftOut_ > kKnownChipsLinesShown) return;
    table_.log.push_back("Known chips, line " + std::to_string(lineNumber_) + " left out: " + why);
  }

  KnownChipTable table_;
  std::map<std::pair<std::string, std::string>, std::size_t> partLines_;  // (part, model) -> its line
  std::size_t lineNumber_ = 0;
  std::size_t leftOut_ = 0;
};

}  // namespace

KnownChipTable ReadKnownChips(std::string_view text) {
  TableReader reader;
  std::size_t at = 0;
  // A final line without a line feed is still read. A trailing line feed adds no empty extra line,
  // because at then equals the size.
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    reader.Line(text.substr(at, stop - at));
    at = stop + 1;
  }
  return reader.Finish();
}

bool LoadKnownChips(const std::string& sFilePath, KnownChipTable& table) {
  // Read piece by piece, each line kept only as far as the reader looks at
  // it: a huge damaged table costs no more memory than a piece.
  TableReader reader;
  std::string line;
  const auto piece = [&](std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t end = bytes.find('\n');
      const std::string_view part = bytes.substr(0, end);
      // At most kLongestKnownChipsLine + 1 characters are kept, one past the limit, so Line still
      // sees the line as too long; room cannot underflow.
      const std::size_t room = kLongestKnownChipsLine + 1 - line.size();
      line.append(part.substr(0, room));
      if (end == std::string_view::npos) return;
      reader.Line(line);
      line.clear();
      bytes.remove_prefix(end + 1);
    }
  };
  const PieceRead read = ReadFileInPieces(sFilePath + kKnownChipsFile, piece);
  // On any outcome other than a full read, the rows gathered so far are dropped and the caller
  // gets an empty table.
  if (read != PieceRead::kRead) {
    table = {};
    if (read == PieceRead::kTooLarge) {
      // Shifting by 20 gives whole mebibytes, rounded down.
      table.log.push_back(std::string("Known chips: ") + kKnownChipsFile + " is larger than " +
                          std::to_string(kMaxDataFileBytes >> 20) + " MB and is not read");
    }
    return false;
  }
  if (!line.empty()) reader.Line(line);
  table = reader.Finish();
  return true;
}

std::string ChipKindText(ChipKind kind) {
  switch (kind) {
    case ChipKind::Rom: return "ROM";
    case ChipKind::RomAnodeDriver: return "ROM/anode driver";
    case ChipKind::RomRam: return "ROM/RAM";
    case ChipKind::CpuRom: return "CPU ROM";
  }
  return {};
}

std::string KnownChipName(const KnownChip& chip) {
  if (chip.part.empty()) return "a " + chip.model + " " + ChipKindText(chip.kind) + " block (no part number)";
  return chip.part + " (" + chip.model + ")";
}

std::vector<KnownChip> KnownChipsOfModel(const std::vector<KnownChip>& rows, std::string_view model) {
  std::vector<KnownChip> ofModel;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(ofModel),
               [model](const KnownChip& chip) { return chip.model == model; });
  return ofModel;
}

bool ModelHasBanks(const std::vector<KnownChip>& rows, std::string_view model) {
  return std::any_of(rows.begin(), rows.end(),
                     [model](const KnownChip& chip) { return chip.model == model && chip.bank != ChipBank::None; });
}

// Walks aCalcModels rather than the rows, so each model appears once and in the dialog's order.
TextList ModelsWithParts(const std::vector<KnownChip>& rows) {
  TextList models;
  for (const std::string_view model : aCalcModels) {
    if (std::any_of(rows.begin(), rows.end(), [model](const KnownChip& chip) { return chip.model == model; })) {
      models.emplace_back(model);
    }
  }
  return models;
}

TextList KnownChipColumns(const KnownChip& chip) {
  // Bank is empty for a chip of no bank. RAM is shown only when its size is above 0, with the
  // start in hexadecimal and the size in decimal, so start 20 and size 8 read "20, 8 registers".
  const char* bank = chip.bank == ChipBank::Zero ? "0" : chip.bank == ChipBank::One ? "1" : "";
  const std::string ram = chip.ramSize > 0 ? IntToHex(static_cast<std::uint32_t>(chip.ramStart), 2) + ", " +
                                                 std::to_string(chip.ramSize) + " registers"
                                           : "";
  std::string image = "none";
  if (!chip.sha256.empty()) {
    switch (chip.wordsFrom) {
      case WordsFrom::Dump: image = "dump"; break;
      case WordsFrom::Source: image = "source"; break;
      case WordsFrom::DumpAndSource: image = "dump and source"; break;
      case WordsFrom::Unknown: image = "yes"; break;
    }
  }
  return {KnownChipRomName(chip), ChipKindText(chip.kind), IntToHex(static_cast<std::uint32_t>(chip.romStart), 4), bank, ram,
          image};
}

std::string KnownChipRomName(const KnownChip& chip) {
  if (!chip.part.empty()) return chip.part;
  // A block without a part is named by its model, its four-digit start and its bank: model 34C,
  // start 800 and bank 1 give "34C-0800-1".
  std::string name = chip.model + "-" + IntToHex(static_cast<std::uint32_t>(chip.romStart), 4);
  if (chip.bank != ChipBank::None) name += chip.bank == ChipBank::One ? "-1" : "-0";
  return name;
}

DefinitionRecord KnownChipDefinition(const KnownChip& chip) {
  ChipFields fields = NewChipFields();
  fields.romName = KnownChipRomName(chip);
  fields.model = chip.model;
  // The catalogue numbers bank 1 from 10000, so a bank-1 start of 800 becomes the text "10800".
  const std::int32_t bankOffset = chip.bank == ChipBank::One ? kSecondBankOffset : 0;
  fields.romStart = IntToHex(static_cast<std::uint32_t>(chip.romStart + bankOffset), 1);
  fields.romSize = IntToHex(static_cast<std::uint32_t>(chip.words), 1);
  fields.ramStart = IntToHex(static_cast<std::uint32_t>(chip.ramStart), 1);
  fields.ramSize = IntToHex(static_cast<std::uint32_t>(chip.ramSize), 1);
  // Every model of the table is of the architecture whose word after an IF is the jump's target.
  fields.ifGoto = true;
  fields.rom0 = chip.kind == ChipKind::RomAnodeDriver;
  // Both chips of a pair get the toggle instruction, but only bank 1's definition switches before
  // reading starts.
  if (chip.bank != ChipBank::None) {
    fields.bsInstr = "230";  // the bank toggle
    fields.initBS = chip.bank == ChipBank::One;
  }
  fields.note = kKnownChipNote;
  return ChipRecord(fields);
}

std::vector<PublicImageCheck> CheckPublicImages(const std::vector<KnownChip>& rows, std::int32_t romStart,
                                                std::span<const std::uint16_t> words) {
  std::vector<PublicImageCheck> checks;
  if (romStart < 0) return checks;
  const bool secondBank = romStart >= kSecondBankOffset;
  const std::int64_t bankOffset = secondBank ? kSecondBankOffset : 0;
  // For example, a read of 800 words from 10400 lies in the second bank with first 400 and end
  // C00. A row at 800 with 400 words fits, is hashed from offset 400 and is reported at 10800.
  const std::int64_t first = romStart - bankOffset;  // within the bank
  const std::int64_t end = first + static_cast<std::int64_t>(words.size());
  for (const KnownChip& chip : rows) {
    if (chip.sha256.empty()) continue;
    if (chip.bank == (secondBank ? ChipBank::Zero : ChipBank::One)) continue;
    // The row must lie wholly within the read; a row the read covers only in part is not reported.
    if (chip.romStart < first || chip.romStart + chip.words > end) continue;
    const auto offset = static_cast<std::size_t>(chip.romStart - first);
    const bool matches = WordsSha256(words.subspan(offset, static_cast<std::size_t>(chip.words))) == chip.sha256;
    checks.push_back({&chip, static_cast<std::int32_t>(chip.romStart + bankOffset), matches});
  }
  return checks;
}

std::vector<const KnownChip*> KnownChipsWithWords(const std::vector<KnownChip>& rows,
                                                  std::span<const std::uint16_t> words) {
  std::vector<const KnownChip*> found;
  std::string hash;  // taken once, for the first row of the read's length
  for (const KnownChip& chip : rows) {
    // Rows are compared by length first, so the words are hashed at most once, and not at all when
    // no row has their length.
    if (chip.sha256.empty() || static_cast<std::size_t>(chip.words) != words.size()) continue;
    if (hash.empty()) hash = WordsSha256(words);
    if (chip.sha256 == hash) found.push_back(&chip);
  }
  return found;
}

}  // namespace vantrel
