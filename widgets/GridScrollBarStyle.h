#pragma once

#include <QProxyStyle>

// The application's style for the scroll bars of long lists, painted in bands.
// Qt hands every fill taller than about 96 lines to worker threads and waits
// for them; for the thin gradient of a scroll bar's groove, waking the threads
// costs far more than the fill, and a list pays it on every paint. Each band is
// painted into an image of its own and copied in, which stays on the painting
// thread and gives the same pixels. (A clip per band does not: the style then
// leaves out some of the groove's lines.)
class TGridScrollBarStyle final : public QProxyStyle {
  Q_OBJECT
 public:
  // Band height, below the height at which Qt starts the worker threads.
  static constexpr int kBandHeight = 64;

  explicit TGridScrollBarStyle(QStyle* base);

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
};

// One instance for the whole program, over the application's style; it goes
// with the application object.
QStyle* GridScrollBarStyle();
