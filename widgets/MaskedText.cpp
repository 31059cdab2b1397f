/*
 * Draws a label whose text can be replaced by dots and kept clear of a strip at the right. The
 * setters store the state and ask for a repaint, and paintEvent() then takes its text from
 * ShownText(). The real text stays in text() throughout, so unmasking needs nothing restored.
 */
#include "widgets/MaskedText.h"

#include <QPainter>
#include <QStyle>

namespace {

// A fixed count, so the dots do not give away the length: texts of 3 and of 20 characters both
// show eight.
constexpr int kDotCount = 8;
constexpr char16_t kDot = u'\u25CF';

}  // namespace

TMaskedText::TMaskedText(QWidget* parent) : QLabel(parent) {}

void TMaskedText::SetMasked(bool masked) {
  if (masked == masked_) return;
  masked_ = masked;
  // The name is set only where there was none, and namedHidden_ remembers that, so unmasking
  // clears this name but never one given by the program.
  if (masked && accessibleName().isEmpty()) {
    setAccessibleName(QStringLiteral("Hidden password"));
    namedHidden_ = true;
  } else if (!masked && namedHidden_) {
    setAccessibleName(QString());
    namedHidden_ = false;
  }
  update();
}

void TMaskedText::SetReservedRight(int pixels) {
  if (pixels == reservedRight_) return;
  reservedRight_ = pixels;
  update();
}

QString TMaskedText::ShownText() const {
  if (!masked_) return text();
  // An empty text shows no dots, so a missing value can be told from a hidden one.
  return text().isEmpty() ? QString() : QString(kDotCount, QChar(kDot));
}

void TMaskedText::paintEvent(QPaintEvent* event) {
  // With nothing to hide or reserve, QLabel paints itself and keeps features such as wrapping,
  // which the single-line drawing below lacks.
  if (!masked_ && reservedRight_ == 0) {
    QLabel::paintEvent(event);
    return;
  }
  // Where a plain label draws its text: inside the frame and the margin, after the indent
  // that a framed label keeps from its left edge; here also short of the reserved room.
  QRect area = contentsRect().adjusted(margin(), margin(), -margin() - reservedRight_, -margin());
  // A negative indent means none was set; then half the width of an 'x' is used if there is a
  // frame, and 0 if not.
  const int leftIndent =
      indent() >= 0
          ? indent()
          : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
  // Swaps left and right for right-to-left layouts, so the tests below indent the side the text
  // really starts from.
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  if (align & Qt::AlignLeft) area.setLeft(area.left() + leftIndent);
  if (align & Qt::AlignRight) area.setRight(area.right() - leftIndent);
  QPainter painter(this);
  painter.save();
  painter.setClipRect(area);
  style()->drawItemText(&painter, area, static_cast<int>(align) | Qt::TextSingleLine, palette(),
                        isEnabled(), ShownText(), foregroundRole());
  // Lifts the clip before the frame is drawn, since the frame lies outside the text area.
  painter.restore();
  drawFrame(&painter);
}
