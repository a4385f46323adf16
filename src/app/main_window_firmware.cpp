// The main window's part in the firmware re-flash: the transaction and its
// buttons. The image knows the program folder, where "fug.dat" and the
// default "firmware.hex" lie.

#include "app/main_window.h"

namespace vantrel {

void TForm2::SetUpFirmware() {
  cycle_.AddTransaction(reflash_);
  connect(ui_.flashButt, &QPushButton::clicked, this, [this] { driver_.Run([this] { return reflash_.flashButtClick(); }); });
  connect(ui_.fugButt, &QPushButton::clicked, this, [this] {
    Effects out;
    fug_.fugButtClick(out);
    for (const Effect& effect : out) ApplyLogEffect(effect, log_, messages_);
  });
}

}  // namespace vantrel
