// An error escaping a handler is shown in an error box and ends only that
// handler: the program goes on and the next click is handled again.

#include <QPushButton>
#include <QRegularExpression>
#include <stdexcept>

#include "gui_support.h"

using namespace vantrel;
using namespace vantrel::gui_test;

class ExceptionBoundaryTest : public QObject {
  Q_OBJECT

 private slots:
  void escapedErrorIsShownAndTheProgramGoesOn_data();
  void escapedErrorIsShownAndTheProgramGoesOn();
};

void ExceptionBoundaryTest::escapedErrorIsShownAndTheProgramGoesOn_data() {
  QTest::addColumn<bool>("standard");
  QTest::addColumn<QString>("shown");
  QTest::newRow("standard exception") << true << "Cannot create file vnt.dat";
  QTest::newRow("anything else") << false << "ERROR: An unexpected error ended the last action";
}

void ExceptionBoundaryTest::escapedErrorIsShownAndTheProgramGoesOn() {
  QFETCH(bool, standard);
  QFETCH(QString, shown);
  QPushButton button(QStringLiteral("Fail"));
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    ++clicks;
    if (standard) throw std::runtime_error("Cannot create file vnt.dat");
    throw 42;
  });
  button.show();
  ScriptedBoxes boxes;
  MessageScript::Expect(BoxKind::Error);
  MessageScript::Expect(BoxKind::Error);

  // The release that ran the failing handler counts as not handled.
  for (int i = 0; i < 2; ++i) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not accepted"));
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);

  QCOMPARE(clicks, 2);
  QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
  QCOMPARE(MessageScript::Shown().front(), (ShownBox{BoxKind::Error, shown.toStdString()}));
}

VANTREL_GUI_TEST_MAIN(ExceptionBoundaryTest)
#include "exception_boundary_test.moc"
