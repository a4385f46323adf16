// The main window's microcode commands.

#include "app/main_window.h"

namespace vantrel {

// "List ROM opcodes": the selected definition's reference words as microcode.
void TForm2::listOpsSBClick() {
  const DefinitionRecord* record = catalogue_.SelectedRecord();
  Effects out;
  microcode_.listOpsSBClick(out, record ? std::optional(SelectedRom::FromRecord(*record)) : std::nullopt);
  for (const Effect& effect : out) ApplyLogEffect(effect, log_, messages_);
}

}  // namespace vantrel
