// Any lines as a settings file: the port always ends up 1..255, the selector
// index either stays or lies within the catalogue, and the geometry is applied
// whole with no value below 0, or not at all.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/settings.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int itemCount = data[0];
  const int startIndex = static_cast<int>(data[1]) - 128;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  vantrel::AdminSettings settings;
  settings.iSelIndex = startIndex;
  settings.geometry = {1, 2, 3, 4};
  const vantrel::WindowGeometry before = settings.geometry;
  const auto applied = vantrel::ReadAdminList(vantrel::SplitLines(text), itemCount, settings);

  Require(settings.iSerialPort >= 1 && settings.iSerialPort <= 255);
  Require(settings.iSelIndex == startIndex || (settings.iSelIndex >= 0 && settings.iSelIndex < itemCount));
  if (applied) {
    Require(applied->left >= 0 && applied->top >= 0 && applied->height >= 0 && applied->width >= 0);
    Require(settings.geometry == *applied);
  } else {
    Require(settings.geometry == before);
  }

  // Whatever was read is written so that it reads back the same.
  vantrel::AdminSettings again;
  again.iSelIndex = settings.iSelIndex;
  const auto reapplied = vantrel::ReadAdminList(vantrel::BuildAdminList(settings), itemCount, again);
  Require(again.iSerialPort == settings.iSerialPort);
  Require(again.bIgnrMsgs == settings.bIgnrMsgs);
  Require(again.iSelIndex == settings.iSelIndex);
  Require(reapplied.has_value() && *reapplied == settings.geometry);  // geometry is never negative here
  return 0;
}
