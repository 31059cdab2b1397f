#include "widgets/resources/Drawing.h"

#include <QPainter>
#include <QPainterPath>

QImage DrawnPicture(int size, const TDrawing& draw) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 32.0, size / 32.0);
  draw(painter);
  painter.end();
  return image;
}

QPen Outline(double width) {
  return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Quill(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kSteel);
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  p.setPen(Outline(1.2));
  p.setBrush(kPaper);
  QPainterPath feather;
  feather.moveTo(8, 26);
  feather.cubicTo(10, 16, 17, 7, 27, 4);
  feather.cubicTo(25, 13, 18, 21, 8, 26);
  p.drawPath(feather);
  p.drawLine(QPointF(8, 26), QPointF(20, 12));
  p.setPen(QPen(kGold, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(5, 29), QPointF(8.5, 25.5));
}
