#pragma once
// The "ROM List Order" dialog: the user clicks display names from the left
// list into the right one in the wanted order, or sorts them, or restores
// the starting order. The lists themselves are the catalogue's OrderLists.

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

#include "catalogue/catalogue_order.h"
#include "platform/text_list.h"

namespace vantrel {

class TorderFM final : public QDialog {
  Q_OBJECT

 public:
  // romDataList is what the sort orders.
  TorderFM(QWidget* owner, const DefinitionList& romDataList);

  void PutData(const TextList& L);
  void GetData(TextList& L) const;
  void RestoreData();
  void restoreSBClick();
  void ListBox1MouseUp();
  void ListBox2MouseUp();
  void okSBClick();
  void canSBClick();
  void SpeedButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();
  void ShowLists();

  const DefinitionList& romDataList_;
  OrderLists lists_;  // origList and the two lists' items
  bool bNew = true;

  QListWidget* ListBox1;
  QListWidget* ListBox2;
  QToolButton* okSB;
  QToolButton* canSB;
  QToolButton* restoreSB;
  QToolButton* SpeedButton1;
  QLabel* Label1;
};

}  // namespace vantrel
