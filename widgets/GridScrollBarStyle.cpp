/*
 * Paints a scroll bar as a stack of low bands, each drawn by the base style into its own image and
 * then copied to the target. Other controls go to the base style unchanged. One shared style
 * object serves all callers and is made on first use.
 */
#include "widgets/GridScrollBarStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <algorithm>

TGridScrollBarStyle::TGridScrollBarStyle(QStyle* base) : QProxyStyle(base) {}

void TGridScrollBarStyle::drawComplexControl(ComplexControl control,
                                             const QStyleOptionComplex* option, QPainter* painter,
                                             const QWidget* widget) const {
  if (control != CC_ScrollBar || option == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect& area = option->rect;
  // The band images have the device's pixel density, so that nothing is scaled.
  const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
  // A bar 150 high from 0 gets bands at 0, 64 and 128, with heights 64, 64 and 22. QRect's
  // bottom() is the last row inside, hence the + 1 for the last band.
  for (int top = area.top(); top <= area.bottom(); top += kBandHeight) {
    const QRect bandRect(area.left(), top, area.width(),
                         std::min(kBandHeight, area.bottom() + 1 - top));
    QImage band((QSizeF(bandRect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels; cleared to transparent, places the style leaves
    // unpainted show what is beneath.
    band.fill(Qt::transparent);
    {
      // The inner block ends this painter before the image is drawn from.
      QPainter bandPainter(&band);
      // The style draws the whole bar each time; the shift brings this band's part to the image's
      // origin and the image's bounds cut off the rest.
      bandPainter.translate(-bandRect.topLeft());
      QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
    }
    painter->drawImage(bandRect.topLeft(), band);
  }
}

QStyle* GridScrollBarStyle() {
  // Becomes null when the application object deletes the style, so a later application gets a new
  // one instead of a dangling pointer.
  static QPointer<TGridScrollBarStyle> style;
  if (style.isNull()) {
    // A proxy style takes ownership of its base, so it gets a fresh instance made by name, not the
    // application's own style object.
    style = new TGridScrollBarStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(QCoreApplication::instance());
  }
  return style;
}
