/*
 * Lets the user reorder display names. The caller hands the names in with PutData, and the first
 * showing fills both lists from OrderLists through RestoreData. Each click moves one name between
 * the lists, and then both lists are rebuilt from OrderLists. OrderLists holds all the state; the
 * widgets are only redrawn from it and never read back, except for the clicked row. OK runs
 * Confirm and closes; GetData then gives the right list. PutData must come before the first show,
 * because that show is what puts the data on screen.
 */
#include "app/order_dialog.h"

#include <QEvent>
#include <QStyle>

#include "app/button_glyphs.h"
#include "platform/qt/fonts.h"
#include "platform/qt/latin1.h"
#include "platform/qt/make_control.h"
#include "app/window_placement.h"

namespace vantrel {
namespace {

constexpr QSize kClientSize(383, 357);
// The size is set in pixels, so the text stays the same size on any screen resolution and fits the
// fixed client size.
constexpr int kFontPixels = 13;

QToolButton* MakeFlatButton(QWidget* parent, const char* name, QRect geometry, QIcon icon, const char* hint) {
  auto* button = MakeControl<QToolButton>(parent, name, geometry);
  button->setIcon(icon);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  if (hint) button->setToolTip(QString::fromLatin1(hint));
  return button;
}

void Fill(QListWidget& list, const TextList& names) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(names.size()));
  for (const std::string& name : names) items.push_back(FromLatin1(name));
  list.clear();
  list.addItems(items);
  list.setCurrentRow(-1);  // a moved item leaves no selection behind
}

}  // namespace

// romDataList is kept by reference, so it must outlive the dialog.
TorderFM::TorderFM(QWidget* owner, const DefinitionList& romDataList)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      romDataList_(romDataList) {
  setObjectName(QStringLiteral("orderFM"));
  setWindowTitle(QStringLiteral("ROM List Order"));
  QFont font = DesignFont(QStringLiteral("Tahoma"), 8);
  font.setPixelSize(kFontPixels);
  setFont(font);
  setFixedSize(kClientSize);

  ListBox1 = MakeControl<QListWidget>(this, "ListBox1", {8, 0, 165, 305});
  ListBox2 = MakeControl<QListWidget>(this, "ListBox2", {178, 0, 162, 305});
  for (QListWidget* list : {ListBox1, ListBox2}) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter watches the viewports rather than the lists, because a list's mouse events are
    // delivered to its viewport.
    list->viewport()->installEventFilter(this);
  }
  okSB = MakeFlatButton(this, "okSB", {346, 178, 27, 27}, style()->standardIcon(QStyle::SP_DialogOkButton), nullptr);
  canSB = MakeFlatButton(this, "canSB", {346, 211, 27, 27}, style()->standardIcon(QStyle::SP_DialogCancelButton), nullptr);
  restoreSB = MakeFlatButton(this, "restoreSB", {346, 244, 27, 27}, style()->standardIcon(QStyle::SP_BrowserReload),
                             "Restore to original");
  SpeedButton1 = MakeFlatButton(this, "SpeedButton1", {346, 278, 29, 28}, ButtonGlyph(Glyph::Order),
                                "Sort items by Model and ROM Start");
  Label1 = MakeControl<QLabel>(this, "Label1", {42, 315, 246, 32});
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setWordWrap(true);
  Label1->setText(QStringLiteral(
      "Click on items from left to new order in right. Remaining left transfers as is to right"));

  connect(okSB, &QToolButton::clicked, this, &TorderFM::okSBClick);
  connect(canSB, &QToolButton::clicked, this, &TorderFM::canSBClick);
  connect(restoreSB, &QToolButton::clicked, this, &TorderFM::restoreSBClick);
  connect(SpeedButton1, &QToolButton::clicked, this, &TorderFM::SpeedButton1Click);
  CentreOnScreen(*this);
}

void TorderFM::PutData(const TextList& L) { lists_.PutData(L); }

void TorderFM::GetData(TextList& L) const { L = lists_.Right(); }

void TorderFM::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TorderFM::FormActivate() {
  // Only the first show restores the data; a dialog that is hidden and shown again keeps the
  // user's moves.
  if (!bNew) return;
  bNew = false;
  RestoreData();
}

void TorderFM::RestoreData() {
  lists_.RestoreData();
  ShowLists();
}

void TorderFM::restoreSBClick() { RestoreData(); }

void TorderFM::ShowLists() {
  Fill(*ListBox1, lists_.Left());
  Fill(*ListBox2, lists_.Right());
}

// A mouse button released over a list moves its selected item, if it has
// one: once the list has finished with the release, so that it never works
// on items that are gone.
bool TorderFM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == ListBox1->viewport()) QMetaObject::invokeMethod(this, &TorderFM::ListBox1MouseUp, Qt::QueuedConnection);
    if (watched == ListBox2->viewport()) QMetaObject::invokeMethod(this, &TorderFM::ListBox2MouseUp, Qt::QueuedConnection);
  }
  // The event is passed on, so the list still selects the item under the release before the queued
  // move reads that item.
  return QDialog::eventFilter(watched, event);
}

void TorderFM::ListBox1MouseUp() {
  // A release over empty space, or after Fill has reset the current row to -1, finds no row or no
  // selection and moves nothing.
  if (ListBox1->currentRow() < 0 || ListBox1->selectedItems().isEmpty()) return;
  lists_.ListBox1Click(ListBox1->currentRow());
  ShowLists();
}

void TorderFM::ListBox2MouseUp() {
  if (ListBox2->currentRow() < 0 || ListBox2->selectedItems().isEmpty()) return;
  lists_.ListBox2Click(ListBox2->currentRow());
  ShowLists();
}

void TorderFM::okSBClick() {
  lists_.Confirm();
  ShowLists();
  accept();
}

// Cancel runs no Confirm; GetData then returns the right list as moved so far.
void TorderFM::canSBClick() { reject(); }

void TorderFM::SpeedButton1Click() {
  // Sorts by the definitions given at construction, then redraws both lists from the new order.
  lists_.Sort(romDataList_);
  ShowLists();
}

}  // namespace vantrel
