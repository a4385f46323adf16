// The main window's microcode commands.

#include "app/main_window.h"

namespace vantrel {

// "List ROM opcodes": the selected definition's reference words as microcode.
void TForm2::listOpsSBClick() {
  const DefinitionRecord* record = catalogue_.SelectedRecord();
  microcode_.listOpsSBClick(record ? std::optional(SelectedRom::FromRecord(*record)) : std::nullopt);
}

}  // namespace vantrel
