// The main window's part in the firmware re-flash: its buttons and the
// program folder where "fug.dat" and the default "firmware.hex" lie.

#include "app/main_window.h"

namespace vantrel {

void TForm2::SetUpFirmware() {
  fug_.sFilePath = sFilePath;
  cycle_.AddTransaction(reflash_);
  connect(ui_.flashButt, &QPushButton::clicked, this, &TForm2::flashButtClick);
  connect(ui_.fugButt, &QPushButton::clicked, this, &TForm2::fugButtClick);
}

void TForm2::flashButtClick() { reflash_.flashButtClick(); }

void TForm2::fugButtClick() { fug_.fugButtClick(); }

}  // namespace vantrel
