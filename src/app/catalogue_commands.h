#pragma once
// The catalogue commands of the main window: the ROM selector, add (Shift:
// clone), delete, modify, list, reorder, Add Known Chips, and the known chips
// table they offer. The dialogs and the Delete question collect the user's
// input; the catalogue decides, and its lines and boxes are shown here.

#include <QObject>
#include <QWidget>
#include <string>

#include "app/main_window_controls.h"
#include "catalogue/catalogue.h"
#include "catalogue/known_chips.h"
#include "platform/effects.h"
#include "platform/log_pane.h"
#include "platform/message_boxes.h"

namespace vantrel {

// A QObject for the connections: they end with it.
class CatalogueCommands final : public QObject {
 public:
  // Connects the catalogue's buttons of `ui`; `window` parents the dialogs
  // and holds the window shortcut.
  CatalogueCommands(QWidget& window, const Form2Controls& ui, Catalogue& catalogue, LogPane& log,
                    MessageBoxes& messages);

  // Start-up: every definition file, then the stored order, which fills the
  // ROM selector.
  void LoadCatalogue();
  // The known chips table beside the program: its damaged lines logged.
  void LoadKnownChips(const std::string& sFilePath);
  const KnownChipTable& KnownChips() const { return knownChips_; }

  void addSBClick();
  void delSBClick();
  void modSBClick();
  void SpeedButton1Click();
  void orderSBClick();
  void addKnownChipsClick();

 private:
  void Show(const Effects& effects);

  QWidget& window_;
  const Form2Controls& ui_;
  Catalogue& catalogue_;
  LogPane& log_;
  MessageBoxes& messages_;
  KnownChipTable knownChips_;
  bool bShift = false;  // Shift was held when a mouse button went down on addSB
};

}  // namespace vantrel
