#pragma once

#include <QToolButton>

// A flat button with a picture that the keyboard reaches: Tab gives it the focus (a click
// leaves the focus where it was), a frame shows the focus, and Space, Enter or Return
// presses it.
class TSpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
