/*
 * Fills the widget's area with one colour and outlines it only when the pen colour is valid.
 */
#include "widgets/Shape.h"

#include <QPainter>

TShape::TShape(QWidget* parent, QColor brush, QColor pen)
    : QWidget(parent), brush_(brush), pen_(pen) {
  // Decoration only: clicks go to whatever lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), brush_);
  if (pen_.isValid()) {
    painter.setPen(QPen(pen_, 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline is drawn one pixel wider than its rectangle: for width 10, 9 puts the
    // right line on x = 9.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
