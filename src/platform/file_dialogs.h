#pragma once
// The modal file dialogs of the program. Tests answer them in advance.

#include <optional>
#include <string>

namespace vantrel {

// What a file dialog offers and demands.
struct OpenDialogSettings {
  std::string fileName;          // the name it starts with, such as "*.hex"; with a folder, the dialog opens there
  std::string defaultExtension;  // added to a name typed without one
  std::string filter;            // "HEX Files|*.hex|All Files|*.*": name|patterns pairs
  bool pathMustExist = true;
  bool fileMustExist = true;
};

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
