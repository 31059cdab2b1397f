#include "widgets/WidgetFactories.h"

#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "widgets/Anchors.h"
#include "widgets/MaskedText.h"
#include "widgets/Shape.h"
#include "widgets/SpeedButton.h"

QFont PixelFont(int pixels, bool bold, bool underline) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

QRect FittedLabelRect(const QLabel* label, const QRect& design) {
  const QSize needed = label->sizeHint();
  QRect place = design;
  if (needed.height() > place.height()) place.setHeight(needed.height());
  const int extra = needed.width() - design.width();
  if (extra <= 0) return place;
  const Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
  if (horizontal & Qt::AlignRight) {
    place.setLeft(std::max(0, design.left() - extra));
  } else if (horizontal & Qt::AlignHCenter) {
    place.setLeft(std::max(0, design.left() - extra / 2));
    place.setWidth(needed.width());
  } else {
    place.setWidth(needed.width());
  }
  return place;
}

void Place(QWidget* control, QRect design, unsigned anchors) {
  control->setGeometry(design);
  SetAnchors(control, anchors);
}

void PlaceLabel(QLabel* label, QRect design, unsigned anchors) {
  Place(label, FittedLabelRect(label, design), anchors);
}

void PlaceAutoSized(QLabel* label, QPoint topLeft, unsigned anchors) {
  label->adjustSize();
  label->move(topLeft);
  SetAnchors(label, anchors);
}

QLabel* MakeFieldCaption(QWidget* parent, const char* text, QRect design) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  label->setGeometry(FittedLabelRect(label, design));
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, QRect place, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(place);
  edit->setMaxLength(maxLength);
  return edit;
}

QToolButton* MakeSpeedButton(QWidget* panel, const char* picture, const char* hint, QRect design,
                             unsigned anchors) {
  auto* button = new TSpeedButton(panel);
  button->setIcon(QIcon(QStringLiteral(":/pictures/") + QLatin1String(picture)));
  const int side = design.height() >= 40 ? 32 : 16;
  button->setIconSize(QSize(side, side));
  button->setToolTip(QString::fromLatin1(hint));
  // A picture says nothing to a screen reader: the button is named by its hint's words.
  button->setAccessibleName(QString::fromLatin1(hint));
  Place(button, design, anchors);
  return button;
}

namespace {

template <typename Text>
Text* MakeBoxedText(QWidget* panel, QRect design) {
  auto* text = MakeLabel<Text>(panel, QString(), PixelFont(11, true));
  text->setFrameShape(QFrame::Box);
  text->setLineWidth(1);
  text->setAutoFillBackground(true);
  QPalette palette = text->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  text->setPalette(palette);
  text->setTextInteractionFlags(Qt::NoTextInteraction);
  Place(text, design, akLeft | akTop);
  return text;
}

}  // namespace

QLabel* MakeStaticText(QWidget* panel, QRect design) {
  return MakeBoxedText<QLabel>(panel, design);
}

TMaskedText* MakeMaskedText(QWidget* panel, QRect design) {
  return MakeBoxedText<TMaskedText>(panel, design);
}

TShape* MakeShadow(QWidget* panel, QRect design, unsigned anchors) {
  auto* shape = new TShape(panel, Qt::black);
  Place(shape, design, anchors);
  return shape;
}

TShape* MakeFrame(QWidget* panel, QRect design, unsigned anchors) {
  auto* shape = new TShape(panel, Qt::white, Qt::black);
  Place(shape, design, anchors);
  return shape;
}

QFrame* MakePanel(QWidget* window, QSize designSize) {
  auto* panel = new QFrame(window);
  panel->setFrameShape(QFrame::NoFrame);
  panel->setAutoFillBackground(true);
  panel->setGeometry(QRect(QPoint(0, 0), designSize));
  return panel;
}
