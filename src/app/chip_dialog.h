#pragma once
// The "ROM Chip Edit" dialog: every field of one ROM IC definition. OK closes
// it only when the catalogue's checks pass; their message is shown and the
// focus goes to the control to correct.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <string>

#include "catalogue/chip_check.h"
#include "platform/message_boxes.h"
#include "platform/text_list.h"

namespace vantrel {

class TromedFM final : public QDialog {
  Q_OBJECT

 public:
  TromedFM(QWidget* owner, const DefinitionList& romDataList, MessageBoxes& messages);

  void SetIndex(int I);
  void doClone(int I);
  DefinitionRecord getRomData() const;
  void setRomData(int I);
  bool CheckData();
  void SpeedButton1Click();  // OK
  void SpeedButton2Click();  // Cancel

  int Index() const { return iIndex; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FitCaptions();
  void FormActivate();
  ChipFields Fields() const;
  void ShowFields(const ChipFields& fields);
  QWidget* ControlOf(ChipControl control) const;

  const DefinitionList& romDataList_;
  ChipFields loaded_;  // as shown: a longer text kept unedited stays as it is
  MessageBoxes& messages_;
  int iIndex = -1;
  bool bNew = true;
  bool bClone = false;
  int rightShift_ = 0;  // how far the right column moved for wider captions

  QLineEdit* romnamEdit;
  QLabel* Label1;
  QComboBox* calModCB;
  QLineEdit* romStrtEdit;
  QLineEdit* romSizeEdit;
  QLineEdit* ramStrtEdit;
  QLineEdit* ramSizeEdit;
  QCheckBox* bankSwCB;
  QCheckBox* gotoCB;
  QCheckBox* toglbsCB;
  QCheckBox* rst1014CB;
  QCheckBox* rom0CB;
  QLineEdit* bsInstrEdit;
  QLabel* Label2;
  QRadioButton* vNegRB;
  QRadioButton* vGndRB;
  QLineEdit* noteEdit;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
};

}  // namespace vantrel
