#pragma once
// The fonts the windows were designed with. Where a family is not installed
// (Linux has none of them) a look-alike from the Debian font packages stands in,
// and the style hint keeps the log pane fixed-pitch whatever is found.

#include <QFont>
#include <QString>

namespace vantrel {

QFont DesignFont(const QString& family, int pointSize, QFont::StyleHint hint = QFont::SansSerif);

}  // namespace vantrel
