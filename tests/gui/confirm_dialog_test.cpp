// The confirmation dialog of the voltage warning, as laid out and as its
// caller reads it.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/confirm_dialog.h"
#include "gui_support.h"

using namespace vantrel;
using namespace vantrel::gui_test;

// Qt Test runs each private slot as a test function, and a slot ending in _data supplies the rows
// for the slot of the same name.
class ConfirmDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogAsDesigned_data();
  void dialogAsDesigned();
  void textAndCheckBoxReachTheCaller();
};

// Each row's tag is the object name of one control; the image and the label have no caption, so
// they get an empty one.
void ConfirmDialogTest::dialogAsDesigned_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QRect>("geometry");
  QTest::newRow("Image1") << QString() << QRect(26, 22, 40, 40);
  QTest::newRow("Label1") << QString() << QRect(106, 30, 325, 59);
  QTest::newRow("BitBtn1") << "OK" << QRect(220, 112, 94, 31);
  QTest::newRow("BitBtn2") << "Cancel" << QRect(337, 112, 94, 31);
  QTest::newRow("ignrCB") << "Ignore these messages" << QRect(26, 117, 167, 21);
}

void ConfirmDialogTest::dialogAsDesigned() {
  QFETCH(QString, caption);
  QFETCH(QRect, geometry);
  // A fresh dialog is built for every row, so the window checks below are repeated for each
  // control.
  TcnfrmFM dialog(nullptr);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Confirm"));
  QCOMPARE(dialog.size(), QSize(448, 152));
  // Equal minimum and maximum sizes mean the user cannot resize the dialog.
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
  QCOMPARE(dialog.font().family(), QStringLiteral("Segoe UI"));
  QCOMPARE(dialog.font().pointSize(), 9);
  QCOMPARE(dialog.palette().color(QPalette::Window), QColor(Qt::white));

  // The row tag doubles as the object name looked up.
  const auto* control = Control<QWidget>(dialog, QTest::currentDataTag());
  QVERIFY(control != nullptr);
  QCOMPARE(control->geometry(), geometry);
  // Only the two buttons and the check box are QAbstractButtons, so the image and the label skip
  // the caption check.
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
}

void ConfirmDialogTest::textAndCheckBoxReachTheCaller() {
  TcnfrmFM dialog(nullptr);
  // The caller passes a carriage return as its line break; the label is expected to show a newline
  // in its place.
  dialog.setText("Set the jumper to 6V\rbefore you go on.");
  QCOMPARE(Control<QLabel>(dialog, "Label1")->text(), QStringLiteral("Set the jumper to 6V\nbefore you go on."));
  QVERIFY(Control<QLabel>(dialog, "Label1")->wordWrap());
  QVERIFY(!Control<QLabel>(dialog, "Image1")->pixmap().isNull());
  // getChecked reports the check box's state as it is at the call, first unchecked and then
  // checked.
  QCOMPARE(dialog.getChecked(), false);
  Control<QCheckBox>(dialog, "ignrCB")->setChecked(true);
  QCOMPARE(dialog.getChecked(), true);

  // exec blocks in its own event loop, so the click is queued on a zero-delay timer that fires
  // only once that loop runs; Cancel rejects.
  QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(Control<QPushButton>(dialog, "BitBtn2"), Qt::LeftButton); });
  QCOMPARE(dialog.exec(), int(QDialog::Rejected));
  // The same dialog is shown a second time after being rejected, and OK now accepts it.
  QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(Control<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton); });
  QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

VANTREL_GUI_TEST_MAIN(ConfirmDialogTest)
#include "confirm_dialog_test.moc"
