#include "catalogue/catalogue_listing.h"

#include "platform/number_text.h"
#include "platform/text.h"

namespace vantrel {

std::string ListingRow(const DefinitionRecord& record, bool comparisonFileExists) {
  // Each column is as wide as its header word with its "-"; the read
  // voltages are not listed.
  std::string row;
  row += PadString(record.id, 11);
  row += PadString(record.calcModel, 6);
  row += PadString(record.romStart.Text(), 7);
  row += PadString(record.romSize.Text(), 5);
  row += PadString(record.ramStart.Text(), 7);
  row += PadString(record.ramSize.Text(), 5);
  row += PadString(BoolToYN(record.ifGoto.Value()), 8);
  row += PadString(BoolToYN(record.initBS.Value()), 8);
  row += PadString(record.codeBS.Text(), 8);
  row += PadString(BoolToYN(comparisonFileExists), 5);
  row += PadString(BoolToYN(record.bsToggle.Value()), 6);
  row += PadString(BoolToYN(record.reset1014.Value()), 4);
  row += PadString(BoolToYN(record.rom0.Value()), 5);
  row += record.note;
  return row;
}

}  // namespace vantrel
