#include "cli/tool_wording.h"

#include "platform/port_trouble.h"

namespace vantrel {

ToolWording::ToolWording()
    : replacements_{
          {"then press " + std::string(kSetPortButton), "then run the command again"},
          {"pick its port in " + std::string(kSetPortButton), "name its port with --port"},
          {"try [PC Connect]", "run vantrel-cli connect"},
          {"press [Re-Flash] again", "run vantrel-cli flash again"},
      } {}

void ToolWording::NameDevice(int comNumber, const std::string& path) {
  // "COM1 is /dev/ttyUSB0: Permission denied" and "COM1 is /dev/ttyUSB0,
  // which opened but did not answer: ..." name the device only.
  replacements_.emplace_back("COM" + std::to_string(comNumber) + " is ", "");
  replacements_.emplace_back(path + ", which opened but", path + " opened but");
}

std::string ToolWording::Word(std::string_view text) const {
  std::string worded(text);
  for (const auto& [window, tool] : replacements_) {
    for (std::size_t at = 0; (at = worded.find(window, at)) != std::string::npos; at += tool.size()) {
      worded.replace(at, window.size(), tool);
    }
  }
  return worded;
}

}  // namespace vantrel
