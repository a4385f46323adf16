#pragma once
// The catalogue on the main window's widgets: the ROM selector romCB, the
// status bar panels, and the window's button update.

#include <QComboBox>
#include <QLabel>
#include <array>
#include <functional>

#include "catalogue/catalogue_view.h"
#include "catalogue/rom_selection.h"

namespace vantrel {

class RomSelectorView final : public CatalogueView {
 public:
  RomSelectorView(QComboBox& romCB, const std::array<QLabel*, kStatusPanelTexts>& panels,
                  std::function<void()> setButtsEnabled);

  void SetRomItems(const TextList& displayNames) override;
  void SetRomItemIndex(int index) override;
  void SetStatusPanel(int panel, std::string_view text) override;
  void SetButtsEnabled() override;

 private:
  QComboBox& romCB_;
  std::array<QLabel*, kStatusPanelTexts> panels_;
  std::function<void()> setButtsEnabled_;
};

}  // namespace vantrel
