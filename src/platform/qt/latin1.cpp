/*
 * Converts between the core's 8-bit strings and QString, one byte per character, and prepares
 * message text for the screen.
 */
#include "platform/qt/latin1.h"

namespace vantrel {

QString FromLatin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToLatin1(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString ScreenText(std::string_view text) {
  QString screen = FromLatin1(text);
  // CR LF is replaced first, so each pair becomes one new line rather than two.
  screen.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  screen.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return screen;
}

}  // namespace vantrel
