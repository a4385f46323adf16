// The main window's microcode commands.

#include "app/main_window.h"

namespace vantrel {

// "List ROM opcodes": the selected definition's reference words as microcode.
void TForm2::listOpsSBClick() {
  Effects out;
  microcode_.listOpsSBClick(out, catalogue_.Selected());
  ApplyLogEffects(out, log_, messages_);
}

}  // namespace vantrel
