// The "ROM List Order" dialog with scripted clicks: its controls, moving
// names between the lists, restore, sort, OK and Cancel.

#include <QLabel>
#include <QListWidget>
#include <QToolButton>

#include "app/order_dialog.h"
#include "catalogue/definition_line.h"
#include "gui_support.h"

using namespace vantrel;
using namespace vantrel::gui_test;

namespace {

// The three records given to every dialog here; the sort test depends on the values in them, not
// on the name text.
const DefinitionList kRecords = {DefinitionOfLine("A400~67~400~400~0~0~0~0~230~0~~0~0~0~"),
                                 DefinitionOfLine("B000~21~0~400~0~0~0~0~230~0~~0~0~0~"),
                                 DefinitionOfLine("C000~67~0~400~0~0~0~0~230~0~~0~0~0~")};
// The names put into the left list; PutData keeps this order, as controlsAsDesigned checks.
const TextList kNames = {"A400 67", "B000 21", "C000 67"};

// Texts of every row of the named list, top to bottom, so the tests compare whole list contents in
// order.
QStringList Items(const QWidget& dialog, const char* list) {
  QStringList items;
  const auto* widget = Control<QListWidget>(dialog, list);
  for (int i = 0; i < widget->count(); ++i) items << widget->item(i)->text();
  return items;
}

// A click on the row of a list, as the user makes it; the move follows the release.
void ClickRow(const QWidget& dialog, const char* list, int row) {
  // Rows shift as names move between lists, so `row` is an index into the list as it stands at
  // this click, and that row must exist.
  auto* widget = Control<QListWidget>(dialog, list);
  const QPoint at = widget->visualItemRect(widget->item(row)).center();
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
  // Lets any events posted by the click's handling run before the caller reads the lists.
  QCoreApplication::processEvents();
}

// A plain left click on the named tool button; the dialog's handler runs within this call.
void Click(const QWidget& dialog, const char* button) {
  QTest::mouseClick(Control<QToolButton>(dialog, button), Qt::LeftButton);
}

}  // namespace

// Each slot builds its own dialog from kRecords and kNames, so no state passes from one test to
// the next.
class OrderDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAsDesigned();
  void clickedNamesThenTheRestInOrder();
  void restoreStartsOver();
  void sortByModelAndRomStart();
  void cancelTakesNothing();
};

// Pins the dialog's fixed layout, texts and font, and that PutData fills only the left list.
void OrderDialogTest::controlsAsDesigned() {
  TorderFM dialog(nullptr, kRecords);
  dialog.PutData(kNames);
  dialog.show();
  QCOMPARE(dialog.windowTitle(), QStringLiteral("ROM List Order"));
  QCOMPARE(dialog.size(), QSize(383, 357));
  QCOMPARE(dialog.font().pixelSize(), 13);
  QCOMPARE(Control<QListWidget>(dialog, "ListBox1")->geometry(), QRect(8, 0, 165, 305));
  QCOMPARE(Control<QListWidget>(dialog, "ListBox2")->geometry(), QRect(178, 0, 162, 305));
  QCOMPARE(Control<QToolButton>(dialog, "okSB")->geometry(), QRect(346, 178, 27, 27));
  QCOMPARE(Control<QToolButton>(dialog, "canSB")->geometry(), QRect(346, 211, 27, 27));
  QCOMPARE(Control<QToolButton>(dialog, "restoreSB")->toolTip(), QStringLiteral("Restore to original"));
  QCOMPARE(Control<QToolButton>(dialog, "SpeedButton1")->geometry(), QRect(346, 278, 29, 28));
  QCOMPARE(Control<QToolButton>(dialog, "SpeedButton1")->toolTip(), QStringLiteral("Sort items by Model and ROM Start"));
  const auto* label = Control<QLabel>(dialog, "Label1");
  QCOMPARE(label->geometry(), QRect(42, 315, 246, 32));
  QVERIFY(label->wordWrap());
  QCOMPARE(label->text(),
           QStringLiteral("Click on items from left to new order in right. Remaining left transfers as is to right"));
  QCOMPARE(Items(dialog, "ListBox1"), (QStringList{"A400 67", "B000 21", "C000 67"}));
  QVERIFY(Items(dialog, "ListBox2").isEmpty());
}

// Worked order: clicking C000 and then B000 moves them right in click order; clicking C000 on the
// right sends it to the end of the left list, leaving left A400, C000 and right B000; OK then
// yields the right list followed by the rest of the left, B000, A400, C000.
void OrderDialogTest::clickedNamesThenTheRestInOrder() {
  TorderFM dialog(nullptr, kRecords);
  dialog.PutData(kNames);
  dialog.show();
  ClickRow(dialog, "ListBox1", 2);  // C000
  ClickRow(dialog, "ListBox1", 1);  // B000
  QCOMPARE(Items(dialog, "ListBox1"), QStringList{"A400 67"});
  QCOMPARE(Items(dialog, "ListBox2"), (QStringList{"C000 67", "B000 21"}));
  ClickRow(dialog, "ListBox2", 0);  // C000 back to the end of the left list
  QCOMPARE(Items(dialog, "ListBox1"), (QStringList{"A400 67", "C000 67"}));
  Click(dialog, "okSB");
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  TextList result;
  dialog.GetData(result);
  QCOMPARE(result, (TextList{"B000 21", "A400 67", "C000 67"}));
}

// Restore brings back all three names in their first order on the left and empties the right list.
void OrderDialogTest::restoreStartsOver() {
  TorderFM dialog(nullptr, kRecords);
  dialog.PutData(kNames);
  dialog.show();
  ClickRow(dialog, "ListBox1", 1);
  Click(dialog, "restoreSB");
  QCOMPARE(Items(dialog, "ListBox1"), (QStringList{"A400 67", "B000 21", "C000 67"}));
  QVERIFY(Items(dialog, "ListBox2").isEmpty());
}

// The expected B000, C000, A400 is not the alphabetical order of the names, so the sort must read
// the records; it also moves every name to the right list.
void OrderDialogTest::sortByModelAndRomStart() {
  TorderFM dialog(nullptr, kRecords);
  dialog.PutData(kNames);
  dialog.show();
  Click(dialog, "SpeedButton1");
  QVERIFY(Items(dialog, "ListBox1").isEmpty());
  QCOMPARE(Items(dialog, "ListBox2"), (QStringList{"B000 21", "C000 67", "A400 67"}));
}

// Cancel after a move must close the dialog with Rejected; GetData is not read here.
void OrderDialogTest::cancelTakesNothing() {
  TorderFM dialog(nullptr, kRecords);
  dialog.PutData(kNames);
  dialog.show();
  ClickRow(dialog, "ListBox1", 0);
  Click(dialog, "canSB");
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QVERIFY(!dialog.isVisible());
}

VANTREL_GUI_TEST_MAIN(OrderDialogTest)
#include "order_dialog_test.moc"
