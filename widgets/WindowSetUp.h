#pragma once

// What every window of the program sets first, in one place: its pictures, the frame
// the window system draws around it, its font and its size.

#include <QSize>

class QWidget;

// The frame and the caption's boxes.
enum class TWindowFrame {
  Main,      // a top-level window: minimize and close boxes
  Fixed,     // a dialog with a close box only
  Sizeable,  // a dialog with minimize, maximize and close boxes
};

// Loads the program's pictures and gives window its frame, the window font ("MS Sans
// Serif" at fontPixels) and clientSize.
void SetUpWindow(QWidget* window, TWindowFrame frame, int fontPixels, QSize clientSize);
