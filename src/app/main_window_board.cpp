// The main window's board commands: "Read ROM" (on mouse-down, Shift asks the
// voltage question again) and "Check RAM". The selected definition supplies
// the parameters; the transactions do the rest.

#include <QMouseEvent>

#include "app/main_window.h"

namespace vantrel {
namespace {

// Calls `pressed` with the Shift state whenever a mouse button goes down on
// the watched widget; the press itself goes on as usual.
class MouseDownFilter final : public QObject {
 public:
  MouseDownFilter(QObject* parent, std::function<void(bool shift)> pressed)
      : QObject(parent), pressed_(std::move(pressed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      pressed_(static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(bool)> pressed_;
};

}  // namespace

void TForm2::ConnectBoardControls() {
  cycle_.AddTransaction(romRead_);
  cycle_.AddTransaction(ramTest_);
  // The status bar's File=Y/N follows a comparison file written after a read.
  microcodeOfRead_.AfterComparisonFile([this] { catalogue_.doRomParams(); });
  ui_.RRbutt->installEventFilter(new MouseDownFilter(ui_.RRbutt, [this](bool shift) { RRbuttMouseDown(shift); }));
  connect(ui_.WDbutt, &QPushButton::clicked, this, &TForm2::WDbuttClick);
}

void TForm2::RRbuttMouseDown(bool shift) {
  // A disabled button gets no press from the user; a test's may still come.
  if (!ui_.RRbutt->isEnabled()) return;
  driver_.Run([this, shift] {
    return romRead_.RRbuttMouseDown(shift, catalogue_.Selected(), SelectedVoltage());
  });
}

void TForm2::WDbuttClick() {
  // The button is enabled only while a chip is selected.
  const std::optional<SelectedChip> chip = catalogue_.Selected();
  if (!chip) return;
  const bool reduced = ui_.redRamCB->isChecked();
  driver_.Run([this, &chip, reduced] { return ramTest_.WDbuttClick(*chip, reduced, SelectedVoltage()); });
}

VoltageCheck TForm2::SelectedVoltage() {
  const DefinitionRecord* record = catalogue_.SelectedRecord();
  return {&bIgnrMsgs, &ignoredLinkMinus12V_, record != nullptr && NeedsMinus12V(*record)};
}

}  // namespace vantrel
