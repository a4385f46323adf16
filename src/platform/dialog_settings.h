#pragma once
// What a file dialog offers and demands: the core words it, the shell shows it.

#include <string>

namespace vantrel {

struct OpenDialogSettings {
  std::string fileName;          // the name it starts with, such as "*.hex"; with a folder, the dialog opens there
  std::string defaultExtension;  // added to a name typed without one
  std::string filter;            // "HEX Files|*.hex|All Files|*.*": name|patterns pairs
  bool pathMustExist = true;
  bool fileMustExist = true;
};

}  // namespace vantrel
