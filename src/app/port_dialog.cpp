/*
 * Lets the user pick a COM number and, optionally, link one of the machine's serial ports to it. A
 * timer rereads the available ports and the folder's links every second, and the list is rebuilt
 * only when the rows differ. rows_ is kept in the same order as the list's items, which is how a
 * picked item is turned back into its device. OK checks the number, links the picked device if
 * there is one, and closes only on success. Callers then read GetPort and Linked.
 */
#include "app/port_dialog.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <utility>

#include "board/port_selection.h"
#include "platform/com_port_links.h"
#include "platform/qt/latin1.h"
#include "platform/qt/make_control.h"
#include "app/window_placement.h"

namespace vantrel {
namespace {

// The number edit and the buttons keep their places in the top left corner;
// the port list takes the room below them.
constexpr QSize kClientSize(640, 290);
constexpr int kRefreshMilliseconds = 1000;
constexpr std::array<int, plcCount> kColumnWidths = {105, 140, 95, 90, 80, 60};

}  // namespace

TportFM::TportFM(QWidget* owner, MessageBoxes& messages, SerialPortList& ports, std::filesystem::path programFolder)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      messages_(messages),
      ports_(ports),
      folder_(std::move(programFolder)) {
  setObjectName(QStringLiteral("portFM"));
  setWindowTitle(QStringLiteral("Set COM Port"));
  setFixedSize(kClientSize);

  Edit1 = MakeControl<QLineEdit>(this, "Edit1", {16, 16, 169, 21});
  // Digits only and at most three of them let any value from 0 to 999 through the edit; the range
  // itself is left to IsValidComPort when OK is pressed.
  Edit1->setMaxLength(3);
  Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
  Edit1->setText(QStringLiteral("1"));

  okButt = MakeControl<QPushButton>(this, "okButt", {16, 52, 75, 25});
  okButt->setText(QStringLiteral("OK"));
  okButt->setDefault(true);
  connect(okButt, &QPushButton::clicked, this, &TportFM::okButtClick);

  canButt = MakeControl<QPushButton>(this, "canButt", {110, 52, 75, 25});
  canButt->setText(QStringLiteral("Cancel"));
  connect(canButt, &QPushButton::clicked, this, &QDialog::reject);

  auto* portsLabel = MakeControl<QLabel>(this, "portsLabel", {16, 92, 608, 16});
  portsLabel->setText(QStringLiteral("Serial ports of this machine: pick one to link it as the COM number"));

  portsLV = MakeControl<QTreeWidget>(this, "portsLV", {16, 110, 608, 164});
  portsLV->setRootIsDecorated(false);
  portsLV->setSelectionMode(QAbstractItemView::SingleSelection);  // Ctrl+click takes the pick back
  portsLV->setColumnCount(plcCount);
  QStringList headings;
  for (const char* heading : kPortListHeadings) headings << QString::fromLatin1(heading);
  portsLV->setHeaderLabels(headings);
  for (int column = 0; column < plcCount; ++column) {
    portsLV->setColumnWidth(column, kColumnWidths[column]);
  }
  portsLV->header()->setStretchLastSection(true);
  // A double click selects its row first, so OK then links that row's device.
  connect(portsLV, &QTreeWidget::itemDoubleClicked, this, &TportFM::okButtClick);

  portsTimer = new QTimer(this);
  portsTimer->setObjectName(QStringLiteral("portsTimer"));
  portsTimer->setInterval(kRefreshMilliseconds);
  connect(portsTimer, &QTimer::timeout, this, &TportFM::RefreshPorts);
  // Called once before the timer starts, so the list is filled when the dialog appears rather than
  // a second later.
  RefreshPorts();
  portsTimer->start();

  CentreOnScreen(*this);
}

void TportFM::SetPort(int I) { Edit1->setText(QString::number(I)); }

int TportFM::GetPort() const { return GetPortFromText(ToLatin1(Edit1->text())); }

void TportFM::RefreshPorts() {
  std::vector<PortListRow> rows = PortListRows(ports_.AvailablePorts(), ReadComLinks(folder_));
  if (rows == rows_) return;  // an unchanged list keeps its scroll position
  // The pick is read before clear drops the selection, and it is matched by device, so it follows
  // its port to that port's new row.
  const std::string picked = PickedDevice();
  rows_ = std::move(rows);
  portsLV->clear();
  for (const PortListRow& row : rows_) {
    auto* item = new QTreeWidgetItem(portsLV);
    // The device cell is a file path and is decoded with the file-name encoding; the other cells
    // are Latin-1 text.
    item->setText(plcDevice, QFile::decodeName(QByteArray::fromStdString(row.cells[plcDevice])));
    for (int column = plcDescription; column < plcCount; ++column) item->setText(column, FromLatin1(row.cells[column]));
    if (row.device == picked) item->setSelected(true);
  }
}

std::string TportFM::PickedDevice() const {
  const QList<QTreeWidgetItem*> picked = portsLV->selectedItems();
  if (picked.isEmpty()) return {};
  // The item's row index is also its index into rows_, because RefreshPorts builds the items in
  // rows_ order.
  return rows_[static_cast<std::size_t>(portsLV->indexOfTopLevelItem(picked.front()))].device;
}

void TportFM::okButtClick() {
  if (!IsValidComPort(ToLatin1(Edit1->text()))) {
    messages_.ShowMessage(kInvalidComPort);  // the dialog stays open
    return;
  }
  const std::string device = PickedDevice();
  // With no row picked, OK only sets the number; with one, a failed link keeps the dialog open and
  // leaves linked_ false.
  if (!device.empty()) {
    const LinkResult link = LinkComPort(folder_, GetPort(), LastingDeviceName(device));
    if (link.outcome != LinkOutcome::Linked) {
      messages_.ShowMessage(LinkFailureMessage(GetPort(), device, link));  // nothing changed; the dialog stays open
      return;
    }
    linked_ = true;
  }
  accept();
}

}  // namespace vantrel
