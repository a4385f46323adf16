#pragma once
// Tells whether Shift is held whenever a mouse button goes down on a widget:
// "Read ROM" asks the voltage question again, and add clones the selected
// definition. The press itself goes on as usual.

#include <QObject>
#include <QWidget>
#include <functional>

namespace vantrel {

class ShiftPressFilter final : public QObject {
 public:
  // Watches `widget`, which owns the filter.
  ShiftPressFilter(QWidget& widget, std::function<void(bool shift)> pressed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(bool)> pressed_;
};

}  // namespace vantrel
