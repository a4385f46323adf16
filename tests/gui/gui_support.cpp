#include "gui_support.h"

#include <QFile>

namespace vantrel::gui_test {

ProgramFolder::ProgramFolder() {
  for (int number = 1; number <= 255; ++number) LinkComPort(number, dir_.filePath(QStringLiteral("nowhere")));
}

void ProgramFolder::CreateFile(const QString& name) const {
  QFile file(FilePath(name));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(file.fileName()));
}

void ProgramFolder::LinkComPort(int number, const QString& device) const {
  const QString link = FilePath(QStringLiteral("COM%1").arg(number));
  QFile::remove(link);
  if (!QFile::link(device, link)) qFatal("cannot link %s", qPrintable(link));
}

ScriptedBoxes::ScriptedBoxes() { MessageScript::Begin(); }

ScriptedBoxes::~ScriptedBoxes() { MessageScript::End(); }

bool ScriptedBoxes::AllAsExpected() const {
  return MessageScript::Failures().empty() && MessageScript::Unanswered() == 0;
}

QString ScriptedBoxes::Report() const {
  QString report = QStringLiteral("%1 expected box(es) did not come").arg(MessageScript::Unanswered());
  for (const std::string& failure : MessageScript::Failures()) report += QStringLiteral("; ") + QString::fromStdString(failure);
  return report;
}

std::unique_ptr<TForm2> StartForm2(const ProgramFolder& folder) {
  auto form = std::make_unique<TForm2>(folder.Path());
  form->show();
  if (!QTest::qWaitFor([&] { return form->StartedUp(); })) qFatal("the main window did not start up");
  return form;
}

}  // namespace vantrel::gui_test
