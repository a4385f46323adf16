/*
 * Converts between a definition's file line and its DefinitionRecord. DefinitionOfLine splits the
 * line at each "~" into the 14 named fields plus whatever follows them, and DefinitionLine joins
 * them back in the same order. ReadDefinitionLine is the loader's path: it pads a short line with
 * the three last flags, splits it, and refuses it when a hexadecimal or flag field fails to parse.
 */
#include "catalogue/definition_line.h"

#include <array>
#include <cstddef>
#include <utility>

#include "platform/number_text.h"
#include "platform/text.h"

namespace vantrel {
namespace {

// Field indexes of the line.
enum RomDataField : int {
  rdID = 0,
  rdCalcModel = 1,
  rdROMstart = 2,
  rdROMsize = 3,
  rdRAMstart = 4,
  rdRAMsize = 5,
  rdIfGoto = 6,
  rdInitBS = 7,
  rdCodeBS = 8,
  rdVolts = 9,
  rdNote = 10,
  rdBStoggle = 11,
  rdReset1014 = 12,
  rdRom0 = 13,
  rdCount = 14,
};

bool IsHex(const HexField& field) { return StrToHexDef(field.Text(), -1) >= 0; }

bool IsFlag(const FlagField& field) { return TryStrToBool(field.Text()).has_value(); }

}  // namespace

DefinitionRecord DefinitionOfLine(std::string_view line) {
  std::array<std::string, rdCount> fields;
  std::size_t start = 0;
  for (int index = 0; index < rdCount; ++index) {
    // Only a field that a "~" closes is taken. For "A~B" the id is "A" and "B" is dropped, which
    // leaves calcModel and rest empty.
    const std::size_t end = line.find('~', start);
    if (end == std::string_view::npos) {
      start = line.size();  // the fields from here on are empty, and nothing follows them
      break;
    }
    fields[static_cast<std::size_t>(index)] = line.substr(start, end - start);
    start = end + 1;
  }
  // Each index is read exactly once below, so moving the strings out of the array leaves nothing
  // that is read again.
  auto field = [&fields](int index) { return std::move(fields[static_cast<std::size_t>(index)]); };
  return {
      .id = field(rdID),
      .calcModel = field(rdCalcModel),
      .romStart = HexField(field(rdROMstart)),
      .romSize = HexField(field(rdROMsize)),
      .ramStart = HexField(field(rdRAMstart)),
      .ramSize = HexField(field(rdRAMsize)),
      .ifGoto = FlagField(field(rdIfGoto)),
      .initBS = FlagField(field(rdInitBS)),
      .codeBS = HexField(field(rdCodeBS)),
      .volts = FlagField(field(rdVolts)),
      .note = field(rdNote),
      .bsToggle = FlagField(field(rdBStoggle)),
      .reset1014 = FlagField(field(rdReset1014)),
      .rom0 = FlagField(field(rdRom0)),
      .rest = std::string(line.substr(start)),
  };
}

std::string DefinitionLine(const DefinitionRecord& r) {
  std::string line;
  for (const std::string* field :
       {&r.id, &r.calcModel, &r.romStart.Text(), &r.romSize.Text(), &r.ramStart.Text(), &r.ramSize.Text(),
        &r.ifGoto.Text(), &r.initBS.Text(), &r.codeBS.Text(), &r.volts.Text(), &r.note, &r.bsToggle.Text(),
        &r.reset1014.Text(), &r.rom0.Text()}) {
    // Every field, the last one included, gets its closing "~", and rest follows the 14th
    // unchanged, just as DefinitionOfLine split it off.
    line.append(*field).append(1, '~');
  }
  return line.append(r.rest);
}

std::optional<DefinitionRecord> ReadDefinitionLine(std::string_view line) {
  std::string completed(line);
  // Checked in this order, each appended "0~" fills the next missing field, so a line of 11 fields
  // gains three.
  for (const int field : {rdBStoggle, rdReset1014, rdRom0}) {
    if (GTW(completed, field).empty()) completed.append("0~");
  }
  DefinitionRecord record = DefinitionOfLine(completed);
  for (const HexField* field : {&record.romStart, &record.romSize, &record.ramStart, &record.ramSize, &record.codeBS}) {
    if (!IsHex(*field)) return std::nullopt;
  }
  for (const FlagField* field :
       {&record.ifGoto, &record.initBS, &record.volts, &record.bsToggle, &record.reset1014, &record.rom0}) {
    if (!IsFlag(*field)) return std::nullopt;
  }
  return record;
}

}  // namespace vantrel
