#pragma once
// The small pictures of the catalogue's picture buttons, drawn here so that
// they look the same on every desktop and need no icon files.

#include <QIcon>

namespace vantrel {

enum class Glyph { Add, Delete, Modify, List, Order, Opcodes };

QIcon ButtonGlyph(Glyph glyph);

}  // namespace vantrel
