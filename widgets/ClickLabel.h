#pragma once

#include <QLabel>

// A label with a click event (left-button release) and a hand cursor. The keyboard reaches
// it with Tab, a frame shows the focus, and Space, Enter or Return clicks it.
class TClickLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TClickLabel(QWidget* parent = nullptr);

 public slots:
  // Clicks the label as the user would, when it is enabled.
  void click();

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
