/*
 * Strokes an unfilled rectangle just inside a control's edge. The painter is opened on the control
 * itself, so call this only from its paint event.
 */
#include "widgets/FocusFrame.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace {

constexpr int kFrameWidth = 2;

}  // namespace

void PaintFocusFrame(QWidget* control) {
  QPainter painter(control);
  QPen pen(control->palette().color(QPalette::Active, QPalette::Highlight), kFrameWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on the line, so half its width is kept free outside it. The further 1 is
  // there because drawRect puts the right and bottom lines one past the rectangle: a 57 x 45
  // control gives 54 x 42 at (1, 1).
  const int inset = kFrameWidth / 2;
  painter.drawRect(control->rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}
