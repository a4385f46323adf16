/*
 * Small text helpers for the log and the stored records: padding to a width, cutting a path down
 * to its bare name, and picking one field out of a tilde record.
 */
#include "platform/text.h"

namespace vantrel {

std::string PadString(std::string_view aStr, int iLength) {
  std::string text(aStr);
  if (iLength > 0 && text.size() < static_cast<std::size_t>(iLength)) text.resize(static_cast<std::size_t>(iLength), ' ');
  return text;
}

std::string GetFileText(std::string_view aFile) {
  // The last "/", "\" or ":" ends the folder part, so "C:\dir\rom.v2.txt" keeps "rom.v2.txt", and
  // the next line cuts that to "rom".
  if (const auto separator = aFile.find_last_of("/\\:"); separator != std::string_view::npos) {
    aFile.remove_prefix(separator + 1);
  }
  return std::string(aFile.substr(0, aFile.find('.')));
}

std::string GTW(std::string_view aStr, int aIndex) {
  int separators = -1;
  std::size_t fieldStart = 0;
  for (std::size_t i = 0; i < aStr.size(); ++i) {
    if (aStr[i] != '~') continue;
    // separators starts at -1, so the first "~" closes field 0; for "a~b~c", index 1 gives "b" and
    // index 2 gives empty.
    if (++separators == aIndex) return std::string(aStr.substr(fieldStart, i - fieldStart));
    fieldStart = i + 1;
  }
  return {};
}

}  // namespace vantrel
