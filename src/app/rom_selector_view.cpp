/*
 * Fills the romCB combo box with the catalogue's ROM names, writes status texts into a fixed set
 * of panel labels, and passes the button update on to the callback given at construction. The view
 * holds the combo box by reference and the labels by pointer, so the widgets must outlive it.
 */
#include "app/rom_selector_view.h"

#include <QSignalBlocker>
#include <QStringList>

#include "platform/qt/latin1.h"

namespace vantrel {

RomSelectorView::RomSelectorView(QComboBox& romCB, const std::array<QLabel*, kStatusPanelTexts>& panels,
                                 std::function<void()> setButtsEnabled)
    : romCB_(romCB), panels_(panels), setButtsEnabled_(std::move(setButtsEnabled)) {}

void RomSelectorView::SetRomItems(const TextList& displayNames) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(displayNames.size()));
  for (const std::string& name : displayNames) items.push_back(FromLatin1(name));
  // Signals from romCB_ stay blocked until quiet goes out of scope, so the clear, the refill and
  // the reset of the index report no selection change.
  const QSignalBlocker quiet(romCB_);
  romCB_.clear();
  romCB_.addItems(items);
  romCB_.setCurrentIndex(-1);  // a combo box selects its first item by itself
}

void RomSelectorView::SetRomItemIndex(int index) {
  romCB_.setCurrentIndex(index);
  romCB_.update();
}

void RomSelectorView::SetStatusPanel(int panel, std::string_view text) {
  // Panel numbers outside 0 to kStatusPanelTexts - 1 are ignored.
  if (panel < 0 || panel >= kStatusPanelTexts) return;
  panels_[static_cast<std::size_t>(panel)]->setText(FromLatin1(text));
}

void RomSelectorView::SetButtsEnabled() { setButtsEnabled_(); }

}  // namespace vantrel
