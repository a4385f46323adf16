#pragma once
// The core's text is 8-bit, one byte one character (Latin-1); the widgets want
// QString. These are the only conversions between the two.

#include <QString>
#include <string>
#include <string_view>

namespace vantrel {

QString FromLatin1(std::string_view text);
// Characters beyond Latin-1 become '?'.
std::string ToLatin1(const QString& text);

// A message text for the screen: its CR (and CR LF) line breaks become new lines.
QString ScreenText(std::string_view text);

}  // namespace vantrel
