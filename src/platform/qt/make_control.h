#pragma once
// Creating a designed control: its name (the objectName that tests and the
// rest of the program find it by) and its place within the parent.

#include <QRect>
#include <QString>
#include <QWidget>

namespace vantrel {

template <typename Control>
Control* MakeControl(QWidget* parent, const char* name, QRect geometry) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(geometry);
  return control;
}

}  // namespace vantrel
