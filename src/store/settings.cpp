/*
 * Turns AdminSettings into the settings file's lines and back: each line is an item number padded
 * to idLength digits, followed directly by its value text. BuildAdminList and SaveAdminFile write
 * through SaveBinaryFile; LoadAdminFile reads through LoadBinaryFile, then ReadAdminList applies
 * each line to the settings it is given.
 */
#include "store/settings.h"

#include <algorithm>
#include <array>

#include "platform/com_port_numbers.h"
#include "platform/number_text.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

std::string Item(int aNum, std::string_view value) { return FormatLineItem(aNum).append(value); }

}  // namespace

std::string FormatLineItem(int aNum) {
  std::string text = std::to_string(aNum);
  while (text.size() < static_cast<std::size_t>(idLength)) text.insert(0, 1, '0');
  return text;
}

int ExtractFunctionNumber(std::string& S) {
  // A line shorter than idLength yields its whole text as the number and leaves S empty.
  const std::size_t length = std::min(S.size(), static_cast<std::size_t>(idLength));
  const int number = StrToIntDef(std::string_view(S).substr(0, length), -1);
  S.erase(0, length);
  return number;
}

TextList BuildAdminList(const AdminSettings& settings) {
  const WindowGeometry& g = settings.geometry;
  return {
      Item(advPort, std::to_string(settings.iSerialPort)),
      Item(advIdx, std::to_string(settings.iSelIndex)),
      Item(adIgnr, BoolToStr(settings.bIgnrMsgs)),
      Item(adLeft, std::to_string(g.left)),
      Item(adTop, std::to_string(g.top)),
      Item(adHeight, std::to_string(g.height)),
      Item(adWidth, std::to_string(g.width)),
  };
}

std::optional<WindowGeometry> ReadAdminList(const TextList& list, int iItemCount, AdminSettings& settings) {
  // left, top, height, width; a value that is missing or not a number stays -1
  std::array<int, 4> geometry{-1, -1, -1, -1};
  for (const std::string& line : list) {
    std::string value = line;
    const int item = ExtractFunctionNumber(value);
    switch (item) {
      case advPort: {
        const int port = StrToIntDef(value, 0);
        // Unlike the selector index, a bad port is replaced rather than ignored; a value that is
        // not a number reads as 0 and goes through the same range check.
        settings.iSerialPort = (port < kMinComPort || port > kMaxComPort) ? kMinComPort : port;
        break;
      }
      case advIdx: {
        const int index = StrToIntDef(value, 0);
        // An index out of range keeps the current value, so with iItemCount 0 no index is ever
        // taken.
        if (index >= 0 && index < iItemCount) settings.iSelIndex = index;
        break;
      }
      case adIgnr:
        settings.bIgnrMsgs = TryStrToBool(value).value_or(false);
        break;
      case adLeft:
      case adTop:
      case adHeight:
      case adWidth:
        // Item minus adLeft gives slots 0 to 3 in the order left, top, height, width: "005800"
        // puts 800 in slot 2, the height.
        geometry[static_cast<std::size_t>(item - adLeft)] = StrToIntDef(value, -1);
        break;
      default:
        break;  // an unknown item, or no item number at all
    }
  }
  // Any slot still negative leaves settings.geometry untouched, though port, index and flag have
  // already been applied.
  if (std::any_of(geometry.begin(), geometry.end(), [](int v) { return v < 0; })) return std::nullopt;
  settings.geometry = WindowGeometry{geometry[0], geometry[1], geometry[2], geometry[3]};
  return settings.geometry;
}

std::optional<WindowGeometry> LoadAdminFile(const std::string& sFilePath, int iItemCount, AdminSettings& settings) {
  TextList list;
  // A missing or damaged file gives nullopt with settings unchanged; the caller cannot tell this
  // from a bad geometry.
  if (!LoadBinaryFile(sFilePath + kSettingsFileName, list)) return std::nullopt;
  return ReadAdminList(list, iItemCount, settings);
}

bool SaveAdminFile(const std::string& sFilePath, const AdminSettings& settings) {
  // The path is joined by plain concatenation, so sFilePath must end with its separator.
  return SaveBinaryFile(sFilePath + kSettingsFileName, BuildAdminList(settings));
}

}  // namespace vantrel
