/*
 * Paints each Glyph into a fresh 16 by 16 transparent pixmap with antialiasing and wraps it in a
 * QIcon. ButtonGlyph picks one drawing helper by a switch. Every helper draws in the same 16-unit
 * square given by kSize, sets its own pen and brush, and shares no state with the others.
 */
#include "app/button_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vantrel {
namespace {

constexpr int kSize = 16;

void DrawPlus(QPainter& p, QColor colour) {
  // Flat caps end the 3-pixel strokes exactly at 2 and 14, which leaves a 2-pixel margin on each
  // side.
  p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(8, 2), QPointF(8, 14));
  p.drawLine(QPointF(2, 8), QPointF(14, 8));
}

void DrawMinus(QPainter& p, QColor colour) {
  p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(2, 8), QPointF(14, 8));
}

void DrawPencil(QPainter& p) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(240, 190, 40));
  QPainterPath body;
  body.moveTo(11, 2);
  body.lineTo(14, 5);
  body.lineTo(5, 14);
  body.lineTo(2, 14);
  body.lineTo(2, 11);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(QColor(60, 60, 60));
  p.drawPolygon(QPolygonF({QPointF(2, 11), QPointF(5, 14), QPointF(2, 14)}));
}

void DrawLines(QPainter& p, int indent) {
  p.setPen(QPen(QColor(40, 70, 140), 2, Qt::SolidLine, Qt::FlatCap));
  // Draws rows at y 3, 6, 9 and 12. Only the first starts at x 2; the rest start indent further
  // in, which is x 5 for the List glyph.
  for (int y = 3; y <= 13; y += 3) p.drawLine(QPointF(2 + (y == 3 ? 0 : indent), y), QPointF(14, y));
}

void DrawUpDown(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 70, 140));
  p.drawPolygon(QPolygonF({QPointF(5, 1), QPointF(9, 6), QPointF(1, 6)}));
  p.drawRect(QRectF(4, 6, 2, 8));
  p.drawPolygon(QPolygonF({QPointF(11, 15), QPointF(7, 10), QPointF(15, 10)}));
  p.drawRect(QRectF(10, 2, 2, 8));
}

void DrawCode(QPainter& p) {
  // Binary digits over a line: the opcodes of a calculator model.
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(7);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(40, 70, 140));
  p.drawText(QRectF(0, 0, kSize, 8), Qt::AlignCenter, QStringLiteral("101"));
  p.drawText(QRectF(0, 8, kSize, 8), Qt::AlignCenter, QStringLiteral("010"));
}

}  // namespace

QIcon ButtonGlyph(Glyph glyph) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (glyph) {
    case Glyph::Add: DrawPlus(p, QColor(30, 140, 40)); break;
    case Glyph::Delete: DrawMinus(p, QColor(200, 30, 30)); break;
    case Glyph::Modify: DrawPencil(p); break;
    case Glyph::List: DrawLines(p, 3); break;
    case Glyph::Order: DrawUpDown(p); break;
    case Glyph::Opcodes: DrawCode(p); break;
  }
  // Painting is finished before the pixmap is copied into the icon.
  p.end();
  return QIcon(pixmap);
}

}  // namespace vantrel
