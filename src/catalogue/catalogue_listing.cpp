#include "catalogue/catalogue_listing.h"

#include "catalogue/definition_record.h"
#include "platform/text.h"

namespace vantrel {
namespace {

std::string YN(std::string_view record, int field) {
  return BoolToYN(TryStrToBool(GTW(record, field)).value_or(false));
}

}  // namespace

std::string ListingRow(std::string_view record, bool comparisonFileExists) {
  // Each column is as wide as its header word with its "-"; the read
  // voltages are not listed.
  std::string row;
  row += PadString(GTW(record, rdID), 11);
  row += PadString(GTW(record, rdCalcModel), 6);
  row += PadString(GTW(record, rdROMstart), 7);
  row += PadString(GTW(record, rdROMsize), 5);
  row += PadString(GTW(record, rdRAMstart), 7);
  row += PadString(GTW(record, rdRAMsize), 5);
  row += PadString(YN(record, rdIfGoto), 8);
  row += PadString(YN(record, rdInitBS), 8);
  row += PadString(GTW(record, rdCodeBS), 8);
  row += PadString(BoolToYN(comparisonFileExists), 5);
  row += PadString(YN(record, rdBStoggle), 6);
  row += PadString(YN(record, rdReset1014), 4);
  row += PadString(YN(record, rdRom0), 5);
  row += GTW(record, rdNote);
  return row;
}

}  // namespace vantrel
