#pragma once
// The window's texts in the tool's words, as they go to the terminal: the
// window's buttons become the tool's commands and options, and a device
// given with --port is named as that path, not as the COM number the core
// keeps for it. The core's texts stay as the window shows them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel {

class ToolWording {
 public:
  ToolWording();
  // The port is the device `path` given on the command line, which the core
  // calls COM<comNumber>.
  void NameDevice(int comNumber, const std::string& path);
  std::string Word(std::string_view text) const;

 private:
  std::vector<std::pair<std::string, std::string>> replacements_;  // window's, tool's
};

}  // namespace vantrel
