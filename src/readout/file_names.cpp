/*
 * Builds the name a save dialog proposes from the chip's file ident with unsafe characters
 * replaced, a local-time stamp and the extension.
 */
#include "readout/file_names.h"

#include <cstdio>

namespace vantrel {

std::string ProposedFileName(std::string_view fileIdent, const LocalTime& time, std::string_view extension) {
  std::string name;
  for (const char c : fileIdent) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Bytes below 0x20, DEL and the nine listed characters each become one underscore, so the name
    // keeps the ident's length.
    const bool refused = byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    name.push_back(refused ? '_' : c);
  }
  // A leading dot would hide the file; "." and ".." would name folders.
  if (!name.empty() && name.front() == '.') name.front() = '_';
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  // An empty ident gives only the stamp and the extension, as "20261213-010203.obj", with no
  // leading hyphen.
  if (!name.empty()) name.push_back('-');
  name += stamp;
  name += extension;
  return name;
}

}  // namespace vantrel
