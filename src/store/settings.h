#pragma once
// The settings file "vnt.dat": one item a line, a three-digit item number
// followed directly by the value ("0003" is port 3).

#include <optional>
#include <string>

#include "platform/text_list.h"

namespace vantrel {

inline constexpr const char* kSettingsFileName = "vnt.dat";

// Item numbers of the settings file.
enum AdminItem : int {
  advPort = 0,
  advIdx = 1,
  adIgnr = 2,
  adLeft = 3,
  adTop = 4,
  adHeight = 5,
  adWidth = 6,
};
inline constexpr int idLength = 3;
inline constexpr bool bLoadFile = false;
inline constexpr bool bSaveFile = true;

// The item number as exactly idLength digits ("005").
std::string FormatLineItem(int aNum);

// Takes the first idLength characters of S as the item number (-1 when they
// are not a number) and removes them from S, leaving the value's text.
int ExtractFunctionNumber(std::string& S);

struct WindowGeometry {
  int left = 0;
  int top = 0;
  int height = 0;
  int width = 0;
  bool operator==(const WindowGeometry&) const = default;
};

// What the settings file keeps.
struct AdminSettings {
  int iSerialPort = 1;
  int iSelIndex = -1;  // item index of the ROM selector, -1 for none
  bool bIgnrMsgs = false;
  WindowGeometry geometry;
};

// The seven lines written for `settings`, items 000 to 006 in order.
TextList BuildAdminList(const AdminSettings& settings);

// Applies the lines of a settings file to `settings` (which holds the current
// values): port 1..255 (else 1), selector index only when it lies within
// 0..iItemCount-1, the ignore flag, and the geometry only when all four values
// are 0 or more. Returns the geometry to apply, if any. Last occurrence wins.
std::optional<WindowGeometry> ReadAdminList(const TextList& list, int iItemCount, AdminSettings& settings);

// GetPutAdmin's file side, on sFilePath + "vnt.dat" (sFilePath is the program
// folder and ends with its separator). Load returns the geometry to apply (nullopt when the
// file is missing or damaged, or a geometry value is below 0); settings keeps
// its values for anything the file does not set.
std::optional<WindowGeometry> LoadAdminFile(const std::string& sFilePath, int iItemCount, AdminSettings& settings);
bool SaveAdminFile(const std::string& sFilePath, const AdminSettings& settings);

}  // namespace vantrel
