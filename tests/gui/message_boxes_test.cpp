// The real message boxes of a question: Enter takes the default button, which
// is No for an offer that may do harm and Yes for the others.

#include <QMessageBox>
#include <QPushButton>

#include "gui_support.h"
#include "platform/qt/qt_message_boxes.h"

using namespace vantrel;
using namespace vantrel::gui_test;

class MessageBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  void enterTakesTheDefaultAnswer_data() {
    QTest::addColumn<bool>("defaultNo");
    QTest::addColumn<bool>("answer");
    QTest::newRow("a plain question") << false << true;
    QTest::newRow("a risky offer") << true << false;
  }

  void enterTakesTheDefaultAnswer() {
    QFETCH(bool, defaultNo);
    QFETCH(bool, answer);
    QtMessageBoxes boxes(nullptr);
    QString defaultText;
    WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
      if (box.defaultButton() != nullptr) defaultText = box.defaultButton()->text();
      QTest::keyClick(&box, Qt::Key_Return);
    });
    const bool yes = defaultNo ? boxes.ConfirmYesNoDefaultNo("Keep these words?") : boxes.ConfirmYesNo("Keep these words?");
    QCOMPARE(yes, answer);
    if (defaultNo) QCOMPARE(defaultText.remove(QLatin1Char('&')), QStringLiteral("No"));
  }
};

VANTREL_GUI_TEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
