#pragma once
// The controls of the main window: names, kinds, captions, hints, places and
// sizes as designed (left, top, width, height within the parent, at the
// design client size of 859 x 417), and the alignments that follow a resize.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>

#include "catalogue/rom_selection.h"

namespace vantrel {

inline constexpr int kDesignClientWidth = 859;
inline constexpr int kDesignClientHeight = 417;

struct Form2Controls {
  QWidget* backPanel;
  QPlainTextEdit* rzMemo;
  QWidget* StatusBar1;
  std::array<QLabel*, kStatusPanelTexts> panels;  // panel0 .. panel8: the texts of StatusPanelTexts

  QWidget* rzPanel;
  QComboBox* romCB;
  QToolButton* addSB;
  QToolButton* delSB;
  QToolButton* modSB;
  QToolButton* SpeedButton1;
  QToolButton* orderSB;
  QToolButton* listOpsSB;
  QPushButton* modeButt;
  QPushButton* RRbutt;
  QPushButton* WDbutt;
  QCheckBox* redRamCB;
  QPushButton* fugButt;
  QPushButton* testButt;
  QPushButton* flashButt;
  QPushButton* portButt;
  QLabel* portLabel;
  QProgressBar* rzProgress;

  QPushButton* stopButt;
  QPushButton* clearButt;

  QTimer* rzTimer;
};

// Creates every control as a child of `form`.
Form2Controls BuildForm2Controls(QWidget& form);

// Places the aligned and anchored controls for a client area of `client`.
void AlignForm2Controls(const Form2Controls& controls, QSize client);

}  // namespace vantrel
