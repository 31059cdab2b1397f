#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle with an optional outline, painted behind the control it frames or shadows.
class TShape : public QWidget {
 public:
  TShape(QWidget* parent, QColor brush, QColor pen = QColor());

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor brush_;
  QColor pen_;
};
