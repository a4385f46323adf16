/*
 * Shows the known chips of one calculator model at a time as a checkable list and hands back the
 * definitions of the ticked rows. Choosing a model rebuilds both the list and shown_, so list row
 * i always stands for shown_[i], which TickedDefinitions relies on.
 */
#include "app/known_chips_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/fonts.h"
#include "platform/qt/latin1.h"
#include "app/window_placement.h"

namespace vantrel {
namespace {

constexpr QSize kClientSize(560, 330);

}  // namespace

KnownChipsDialog::KnownChipsDialog(QWidget* owner, const std::vector<KnownChip>& knownChips)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), knownChips_(knownChips) {
  setObjectName(QStringLiteral("knownChipsFM"));
  setWindowTitle(QStringLiteral("Add Known Chips"));
  setFont(DesignFont(QStringLiteral("Segoe UI"), 9));
  resize(kClientSize);

  auto* modelLabel = new QLabel(QStringLiteral("Calculator Model"), this);
  modelCB = new QComboBox(this);
  modelCB->setObjectName(QStringLiteral("modelCB"));
  modelCB->setEditable(false);  // typing a model's name selects it
  modelLabel->setBuddy(modelCB);
  for (const std::string& model : ModelsWithParts(knownChips_)) modelCB->addItem(FromLatin1(model));

  partsList = new QTreeWidget(this);
  partsList->setObjectName(QStringLiteral("partsList"));
  partsList->setRootIsDecorated(false);
  partsList->setColumnCount(static_cast<int>(kKnownChipColumns.size()));
  QStringList headers;
  for (const char* header : kKnownChipColumns) headers << QString::fromLatin1(header);
  partsList->setHeaderLabels(headers);
  // Columns size to their contents, so no part text is cut short.
  partsList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(modelLabel);
  layout->addWidget(modelCB);
  // The list takes all the height the dialog gains when it is resized.
  layout->addWidget(partsList, 1);
  layout->addWidget(buttons);

  connect(modelCB, &QComboBox::currentIndexChanged, this, &KnownChipsDialog::ShowModel);
  // Adding the first model selects it before the change signal is connected, so the constructor
  // shows that model by calling ShowModel itself.
  ShowModel(modelCB->currentIndex());
  setTabOrder(modelCB, partsList);
  modelCB->setFocus();
  CentreOnScreen(*this);
}

void KnownChipsDialog::ShowModel(int index) {
  partsList->clear();
  shown_.clear();
  // With no model, as when the table lists none, the list stays empty and OK hands back nothing.
  if (index < 0) return;
  for (KnownChip& chip : KnownChipsOfModel(knownChips_, ToLatin1(modelCB->itemText(index)))) {
    QStringList columns;
    for (const std::string& text : KnownChipColumns(chip)) columns << FromLatin1(text);
    auto* item = new QTreeWidgetItem(partsList, columns);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Every part starts ticked, so pressing OK alone adds the whole model.
    item->setCheckState(0, Qt::Checked);
    // The chip is moved in after its item is made, which keeps shown_ in step with the rows.
    shown_.push_back(std::move(chip));
  }
}

DefinitionList KnownChipsDialog::TickedDefinitions() const {
  DefinitionList ticked;
  for (int i = 0; i < partsList->topLevelItemCount(); ++i) {
    if (partsList->topLevelItem(i)->checkState(0) == Qt::Checked) {
      // Row i is built from shown_[i]; unticked rows are skipped, and the list order is kept.
      ticked.push_back(KnownChipDefinition(shown_[static_cast<std::size_t>(i)]));
    }
  }
  return ticked;
}

}  // namespace vantrel
