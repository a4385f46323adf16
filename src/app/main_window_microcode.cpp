// The main window's microcode commands.

#include "app/main_window.h"

namespace vantrel {

// "List ROM opcodes": the selected definition's reference words as microcode.
void TForm2::listOpsSBClick() {
  microcode_.listOpsSBClick(catalogue_.Selected());
}

}  // namespace vantrel
