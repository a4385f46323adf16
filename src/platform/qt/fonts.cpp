#include "platform/qt/fonts.h"

#include <QStringList>

namespace vantrel {
namespace {

bool InstallSubstitutes() {
  // Tahoma and Segoe UI are humanist sans faces like DejaVu Sans; Liberation
  // Mono has the metrics of Courier New, so log columns keep their widths.
  const QStringList sans = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
  QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
  QFont::insertSubstitutions(QStringLiteral("Segoe UI"), sans);
  QFont::insertSubstitutions(QStringLiteral("Courier New"),
                             {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
  return true;
}

}  // namespace

QFont DesignFont(const QString& family, int pointSize, QFont::StyleHint hint) {
  static const bool installed = InstallSubstitutes();
  (void)installed;
  QFont font(family, pointSize);
  font.setStyleHint(hint);
  return font;
}

}  // namespace vantrel
