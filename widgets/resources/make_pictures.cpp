// Draws the program's pictures once into widgets/resources/pictures/. The PNGs are
// kept in the repository; build the target qmk_make_pictures and run it with
// the pictures folder as its argument after changing a drawing.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>

#include "widgets/resources/Drawing.h"

namespace {

bool Save(const QString& folder, const char* name, int size, const TDrawing& draw) {
  return DrawnPicture(size, draw).save(folder + QLatin1Char('/') + QLatin1String(name));
}

void Safe(QPainter& p) {
  p.setPen(Outline());
  p.setBrush(kSteel);
  p.drawRoundedRect(QRectF(3, 5, 22, 21), 3, 3);
  p.setBrush(kSteelLight);
  p.drawRoundedRect(QRectF(6, 8, 16, 15), 2, 2);
  p.setBrush(kGold);
  p.drawEllipse(QPointF(14, 15.5), 3.5, 3.5);
  p.drawLine(QPointF(14, 15.5), QPointF(16.2, 13.3));
  p.setBrush(kOutline);
  p.drawRect(QRectF(6, 26, 3, 2));
  p.drawRect(QRectF(19, 26, 3, 2));
}

void Card(QPainter& p) {
  p.setPen(Outline());
  p.setBrush(kCard);
  p.drawRoundedRect(QRectF(2, 7, 25, 18), 3, 3);
  p.setBrush(kSteel);
  p.drawEllipse(QPointF(9, 13.5), 3, 3);
  p.drawChord(QRectF(4, 17, 10, 9), 0, 180 * 16);
  p.setPen(QPen(kOutline, 1.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(16, 12), QPointF(24, 12));
  p.drawLine(QPointF(16, 16), QPointF(24, 16));
  p.drawLine(QPointF(16, 20), QPointF(22, 20));
}

void Badge(QPainter& p, const QColor& colour) {
  p.setPen(Outline());
  p.setBrush(colour);
  p.drawEllipse(QPointF(24, 24), 7, 7);
}

void WhiteStroke(QPainter& p, QPointF a, QPointF b) {
  p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
}

void Plus(QPainter& p) {
  Badge(p, kGreen);
  WhiteStroke(p, {24, 20}, {24, 28});
  WhiteStroke(p, {20, 24}, {28, 24});
}

void Cross(QPainter& p) {
  Badge(p, kRed);
  WhiteStroke(p, {21, 21}, {27, 27});
  WhiteStroke(p, {27, 21}, {21, 27});
}

void Pencil(QPainter& p) {
  p.setPen(Outline(1.2));
  p.setBrush(kGold);
  QPainterPath body;
  body.moveTo(28, 14);
  body.lineTo(31, 17);
  body.lineTo(21, 27);
  body.lineTo(17, 28);
  body.lineTo(18, 24);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(kOutline);
  QPainterPath tip;
  tip.moveTo(17, 28);
  tip.lineTo(17.7, 25.4);
  tip.lineTo(19.6, 27.3);
  tip.closeSubpath();
  p.drawPath(tip);
}

void Key(QPainter& p) {
  p.setPen(Outline(1.2));
  p.setBrush(kGold);
  p.drawEllipse(QPointF(21, 21), 4.5, 4.5);
  QPainterPath shaft;
  shaft.addRect(QRectF(24, 23.5, 7, 2.5));
  shaft.addRect(QRectF(27, 26, 2, 3));
  p.drawPath(shaft.simplified());
  p.setBrush(kOutline);
  p.drawEllipse(QPointF(20, 20), 1.2, 1.2);
}

void BackArrow(QPainter& p) {
  Badge(p, kGold);
  p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(28, 24), QPointF(20.5, 24));
  p.drawPolyline(QPolygonF({QPointF(23.5, 20.5), QPointF(20, 24), QPointF(23.5, 27.5)}));
}

void Sheets(QPainter& p) {
  p.setPen(QPen(kOutline, 2));
  p.setBrush(kCard);
  p.drawRect(QRectF(11, 2, 18, 20));
  p.setBrush(kPaper);
  p.drawRect(QRectF(3, 9, 19, 21));
}

void Report(QPainter& p) {
  p.setPen(Outline());
  p.setBrush(kPaper);
  p.drawRect(QRectF(9, 2, 14, 12));
  p.setBrush(kSteel);
  p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(9, 19, 14, 11));
  p.setPen(QPen(kOutline, 1.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12, 23), QPointF(20, 23));
  p.drawLine(QPointF(12, 26.5), QPointF(18, 26.5));
  p.setBrush(kGreen);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(25, 16), 1.3, 1.3);
}

void Person(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kSteel);
  p.drawEllipse(QPointF(12.5, 15.5), 4, 4);
  p.drawChord(QRectF(5.5, 21, 14, 14), 0, 180 * 16);
}

void Stars(QPainter& p) {
  p.setPen(QPen(kOutline, 2.6, Qt::SolidLine, Qt::RoundCap));
  for (double x : {8.0, 17.0}) {
    p.drawLine(QPointF(x, 14), QPointF(x, 25));
    p.drawLine(QPointF(x - 4.5, 16.5), QPointF(x + 4.5, 22.5));
    p.drawLine(QPointF(x + 4.5, 16.5), QPointF(x - 4.5, 22.5));
  }
}

void Eye(QPainter& p) {
  p.setPen(QPen(kOutline, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(kPaper);
  QPainterPath lids;
  lids.moveTo(2, 16);
  lids.quadTo(16, 2, 30, 16);
  lids.quadTo(16, 30, 2, 16);
  p.drawPath(lids);
  p.setBrush(kSteel);
  p.drawEllipse(QPointF(16, 16), 5.5, 5.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kOutline);
  p.drawEllipse(QPointF(16, 16), 2.2, 2.2);
}

void StrikeThrough(QPainter& p) {
  p.setPen(QPen(kPaper, 6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(5, 27), QPointF(27, 5));
  p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(5, 27), QPointF(27, 5));
}

void Check(QPainter& p) {
  p.setPen(QPen(kGreen, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)}));
}

void RedCross(QPainter& p) {
  p.setPen(QPen(kRed, 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8, 8), QPointF(24, 24));
  p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: qmk_make_pictures <pictures folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const auto both = [](TDrawing a, TDrawing b) {
    return [a, b](QPainter& p) {
      a(p);
      b(p);
    };
  };
  struct TPicture {
    const char* name;
    int size;
    TDrawing draw;
  };
  const TPicture pictures[] = {
      {"opensafe.png", 32, both(Safe, Key)},
      {"newsafe.png", 32, both(Safe, Plus)},
      {"editsafe.png", 32, both(Safe, Pencil)},
      {"removesafe.png", 32, both(Safe, Cross)},
      {"closesafe.png", 32, both(Safe, BackArrow)},
      {"addaccount.png", 32, both(Card, Plus)},
      {"editaccount.png", 32, both(Card, Pencil)},
      {"removeaccount.png", 32, both(Card, Cross)},
      {"report.png", 32, Report},
      {"copyuserid.png", 16, both(Sheets, Person)},
      {"copypassword.png", 16, both(Sheets, Stars)},
      {"quillmark.png", 32, Quill},
      {"quillmark64.png", 64, Quill},
      {"verify.png", 16, Check},
      {"cancel.png", 16, RedCross},
      {"showpassword.png", 16, Eye},
      {"hidepassword.png", 16, both(Eye, StrikeThrough)},
  };
  bool ok = true;
  for (const TPicture& picture : pictures) {
    if (!Save(folder, picture.name, picture.size, picture.draw)) {
      std::fprintf(stderr, "cannot write %s\n", picture.name);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
