#pragma once

// What the program's pictures and the launcher's icons are drawn with: the palette, the
// 32 x 32 grid every drawing is made on, and the quill, which is the window's icon and the
// launcher's alike.

#include <QColor>
#include <QImage>
#include <QPen>
#include <functional>

class QPainter;

inline const QColor kOutline(0x2f, 0x3b, 0x4c);
inline const QColor kSteel(0x4a, 0x78, 0xa8);
inline const QColor kSteelLight(0x8f, 0xb4, 0xd9);
inline const QColor kGold(0xe0, 0xa0, 0x30);
inline const QColor kGreen(0x3a, 0x9a, 0x4a);
inline const QColor kRed(0xc8, 0x44, 0x3c);
inline const QColor kPaper(0xfa, 0xfa, 0xf5);
inline const QColor kCard(0xd9, 0xe6, 0xf2);

using TDrawing = std::function<void(QPainter&)>;

// The drawing, made on the 32 x 32 grid, as a picture of size x size pixels.
QImage DrawnPicture(int size, const TDrawing& draw);

// The outline of every shape.
QPen Outline(double width = 1.5);

// The program's icon: a quill on a steel tile.
void Quill(QPainter& p);
