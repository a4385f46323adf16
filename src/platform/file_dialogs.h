#pragma once
// The modal file dialogs of the program. Tests answer them in advance.

#include <optional>
#include <string>

#include "platform/dialog_settings.h"

namespace vantrel {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;

  // The full path of the file the user chose; nothing when cancelled.
  virtual std::optional<std::string> OpenFile(const OpenDialogSettings& settings) = 0;
  // A file to write: `fileName` is the name proposed; the default extension
  // follows the filter the user picks.
  virtual std::optional<std::string> SaveFile(const OpenDialogSettings& settings) = 0;
};

}  // namespace vantrel
