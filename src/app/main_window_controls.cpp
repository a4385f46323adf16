/*
 * Builds the main window's controls at their designed places and keeps them placed as the client
 * area changes. BuildForm2Controls puts the log pane and the status bar on a back panel, the
 * command controls on a right-hand button panel, Stop and Clear on the form itself, and adds the
 * tick timer; it then aligns everything once for the design client size. AlignForm2Controls runs
 * again on each resize: the back panel takes all the width the button panel leaves, and Stop and
 * Clear move right by as much as the width grows.
 */
#include "app/main_window_controls.h"

#include <QFrame>
#include <QHBoxLayout>

#include "app/button_glyphs.h"
#include "board/command_cycle.h"
#include "platform/qt/make_control.h"
#include "platform/qt/qt_log_pane.h"

namespace vantrel {
namespace {

// The button panel keeps this width at any client size; the back panel gets the rest, clamped at
// zero.
constexpr int kPanelWidth = 131;  // rzPanel, aligned to the right edge
constexpr int kStatusBarHeight = 24;
// The status bar's panels, in the order of StatusPanelTexts: the width and
// what each shows, in the words of the chip dialog. The note takes the room
// left over, at least its width.
struct StatusPanel {
  int width;
  const char* hint;
};
// MakeStatusBar reads this by panel index, so the entries must stay in the order of
// StatusPanelTexts.
constexpr std::array<StatusPanel, kStatusPanelTexts> kStatusPanels = {{
    {70, "ROM Start Address"},
    {50, "ROM Word Size"},
    {70, "RAM Start Address"},
    {50, "RAM Size"},
    {75, "Gto: IF Goto code enabled"},
    {75, "BS Ini: Requires Bank Switch at start"},
    {75, "BS: Bank Switch Instruction"},
    {60, "File: comparison data file present"},
    {50, "PCB Code / Note"},
}};
// Stop and Clear keep their distance to the right edge.
constexpr int kRightAnchoredLeft = 735;

// MakeControl sets the object name and the geometry; the caption is read as Latin-1.
QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const char* caption) {
  auto* button = MakeControl<QPushButton>(parent, name, geometry);
  button->setText(QString::fromLatin1(caption));
  return button;
}

// A flat (auto-raised) button with a glyph instead of text, its hint shown only as a tooltip.
QToolButton* MakePictureButton(QWidget* parent, const char* name, QRect geometry, Glyph glyph, const char* hint) {
  auto* button = MakeControl<QToolButton>(parent, name, geometry);
  button->setIcon(ButtonGlyph(glyph));
  button->setToolTip(QString::fromLatin1(hint));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);  // picture buttons never take the focus
  return button;
}

// One label per panel, left to right with 2 pixels between; each is stored in `panels` at its
// index so the window can set the texts later.
QWidget* MakeStatusBar(QWidget* parent, std::array<QLabel*, kStatusPanelTexts>& panels) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 2, 0, 0);
  row->setSpacing(2);
  for (int i = 0; i < kStatusPanelTexts; ++i) {
    auto* panel = new QLabel(bar);
    // The object names panel0, panel1, ... follow the index.
    panel->setObjectName(QStringLiteral("panel%1").arg(i));
    const int width = kStatusPanels[static_cast<std::size_t>(i)].width;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setToolTip(QString::fromLatin1(kStatusPanels[static_cast<std::size_t>(i)].hint));
    const bool note = i == kNotePanel;
    if (note) {
      // The note is free text: it takes the room the bar has left.
      panel->setMinimumWidth(width);
      panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    } else {
      panel->setFixedWidth(width);
    }
    // Only the note gets stretch, so a wider bar widens the note alone.
    row->addWidget(panel, note ? 1 : 0);
    panels[static_cast<std::size_t>(i)] = panel;
  }
  return bar;
}

// Places in panel coordinates. delSB, modSB, RRbutt and WDbutt start disabled; the window's
// SetButtsEnabled enables them once a selection allows.
void BuildButtonPanel(Form2Controls& c, QWidget& form) {
  auto* panel = new QFrame(&form);
  panel->setObjectName(QStringLiteral("rzPanel"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  c.rzPanel = panel;

  c.romCB = MakeControl<QComboBox>(panel, "romCB", {8, 8, 115, 21});
  c.romCB->setEditable(false);
  c.romCB->setToolTip(QStringLiteral("Select a ROM IC definition"));
  c.addSB = MakePictureButton(panel, "addSB", {7, 33, 31, 28}, Glyph::Add,
                              "Add new ROM IC definition, SHIFT Clck = Clone");
  c.delSB = MakePictureButton(panel, "delSB", {49, 33, 31, 28}, Glyph::Delete, "Delete selected ROM  IC definition");
  c.delSB->setEnabled(false);
  c.modSB = MakePictureButton(panel, "modSB", {91, 33, 31, 28}, Glyph::Modify, "Modify selected ROM  IC definition");
  c.modSB->setEnabled(false);
  c.SpeedButton1 = MakePictureButton(panel, "SpeedButton1", {8, 64, 31, 28}, Glyph::List, "List ROM  IC definitions");
  c.orderSB = MakePictureButton(panel, "orderSB", {49, 64, 31, 28}, Glyph::Order,
                                "Change list order of ROM  IC definitions");
  c.listOpsSB = MakePictureButton(panel, "listOpsSB", {91, 64, 29, 28}, Glyph::Opcodes, "List ROM opcodes");

  c.modeButt = MakeButton(panel, "modeButt", {5, 104, 115, 25}, "PC Connect");
  c.RRbutt = MakeButton(panel, "RRbutt", {6, 135, 115, 25}, "Read ROM");
  c.RRbutt->setEnabled(false);
  c.WDbutt = MakeButton(panel, "WDbutt", {6, 164, 115, 25}, "Check RAM");
  c.WDbutt->setEnabled(false);
  c.redRamCB = MakeControl<QCheckBox>(panel, "redRamCB", {6, 196, 121, 21});
  c.redRamCB->setText(QStringLiteral("Reduced RAM test"));
  c.fugButt = MakeButton(panel, "fugButt", {9, 261, 52, 25}, "Init FUG");
  c.testButt = MakeButton(panel, "testButt", {67, 258, 52, 25}, "Test");
  c.flashButt = MakeButton(panel, "flashButt", {6, 320, 115, 25}, "Re-Flash");
  c.portButt = MakeButton(panel, "portButt", {6, 352, 115, 25}, "Set Port");
  // Created with zero size; adjustSize fits it to "?", as SetPortLabel does for each later text.
  c.portLabel = MakeControl<QLabel>(panel, "portLabel", {97, 358, 0, 0});
  c.portLabel->setText(QStringLiteral("?"));
  c.portLabel->adjustSize();
  c.rzProgress = MakeControl<QProgressBar>(panel, "rzProgress", {6, 387, 115, 15});
  // This range holds until SetProgressMaximum sets another maximum.
  c.rzProgress->setRange(0, 2048);
  c.rzProgress->setValue(0);
  c.rzProgress->setTextVisible(false);

  // Each widget is chained after the one before it; the picture buttons take no focus and are left
  // out.
  const std::array<QWidget*, 10> tabOrder = {c.modeButt, c.flashButt, c.portButt, c.fugButt,  c.RRbutt,
                                             c.rzProgress, c.testButt, c.WDbutt, c.romCB, c.redRamCB};
  for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

}  // namespace

Form2Controls BuildForm2Controls(QWidget& form) {
  Form2Controls c{};
  c.backPanel = new QWidget(&form);
  c.backPanel->setObjectName(QStringLiteral("backPanel"));
  c.rzMemo = new QPlainTextEdit(c.backPanel);
  c.rzMemo->setObjectName(QStringLiteral("rzMemo"));
  SetUpLogWidget(*c.rzMemo);
  c.StatusBar1 = MakeStatusBar(c.backPanel, c.panels);

  BuildButtonPanel(c, form);

  // On the window itself, over the button panel: usable while it is disabled.
  c.stopButt = MakeButton(&form, "stopButt", {kRightAnchoredLeft, 224, 115, 25}, "Stop");
  c.clearButt = MakeButton(&form, "clearButt", {kRightAnchoredLeft, 289, 115, 25}, "Clear");
  // Both overlap rzPanel, which starts at x 728 at the design width; raising keeps them above it,
  // so they stay clickable while the panel is disabled.
  c.stopButt->raise();
  c.clearButt->raise();

  c.rzTimer = new QTimer(&form);
  c.rzTimer->setObjectName(QStringLiteral("rzTimer"));
  // Only the interval is set here; the timer runs once SetTimerEnabled starts it.
  c.rzTimer->setInterval(kTickInterval);

  // Gives the controls their places before the window applies any size of its own.
  AlignForm2Controls(c, {kDesignClientWidth, kDesignClientHeight});
  return c;
}

void AlignForm2Controls(const Form2Controls& c, QSize client) {
  // At the design width 859 the back panel is 859 - 131 = 728 wide and rzPanel starts at x 728.
  const int backWidth = std::max(0, client.width() - kPanelWidth);
  c.backPanel->setGeometry(0, 0, backWidth, client.height());
  c.rzPanel->setGeometry(backWidth, 0, kPanelWidth, client.height());
  // The log pane leaves the bottom 24 pixels to the status bar; a client lower than that gives the
  // pane zero height.
  c.rzMemo->setGeometry(0, 0, backWidth, std::max(0, client.height() - kStatusBarHeight));
  c.StatusBar1->setGeometry(0, client.height() - kStatusBarHeight, backWidth, kStatusBarHeight);

  // A client 1000 wide gives a shift of 141 and a left of 876, so the button's right edge stays 9
  // pixels from the client edge, as at the design width (859 - 735 - 115 = 9).
  const int shift = client.width() - kDesignClientWidth;
  for (QWidget* anchored : {static_cast<QWidget*>(c.stopButt), static_cast<QWidget*>(c.clearButt)}) {
    // Only x changes; each button keeps its designed top.
    anchored->move(kRightAnchoredLeft + shift, anchored->y());
  }
}

}  // namespace vantrel
