#pragma once
// What the catalogue shows in the main window: the items of the ROM selector
// romCB (always the display names of romDataList, in the same order), its
// selection, the status bar panels, and the main window's button update.

#include <string_view>

#include "platform/text_list.h"

namespace vantrel {

class CatalogueView {
 public:
  virtual ~CatalogueView() = default;

  // Replaces the items of romCB; afterwards nothing is selected.
  virtual void SetRomItems(const TextList& displayNames) = 0;
  // Selects item `index` of romCB (-1: none) and repaints it. Runs no click handler.
  virtual void SetRomItemIndex(int index) = 0;
  virtual void SetStatusPanel(int panel, std::string_view text) = 0;
  // SetButtsEnabled of the main window.
  virtual void SetButtsEnabled() = 0;
};

}  // namespace vantrel
