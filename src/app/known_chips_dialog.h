#pragma once
// "Add Known Chips": the parts of one calculator model from the known chips
// table, each ticked; OK hands back the definitions of the ticked ones, which
// the catalogue adds as Add does.

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTreeWidget>
#include <vector>

#include "catalogue/known_chips.h"

namespace vantrel {

class KnownChipsDialog final : public QDialog {
  Q_OBJECT

 public:
  KnownChipsDialog(QWidget* owner, const std::vector<KnownChip>& knownChips);

  // The definitions of the ticked parts, in table order.
  DefinitionList TickedDefinitions() const;

 private:
  void ShowModel(int index);

  const std::vector<KnownChip>& knownChips_;
  std::vector<KnownChip> shown_;  // the parts of the model shown, one a list item
  QComboBox* modelCB;
  QTreeWidget* partsList;
  QDialogButtonBox* buttons;
};

}  // namespace vantrel
