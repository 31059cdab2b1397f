#pragma once

// The one set of widget factories that every window builds its controls with.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

class QFrame;
class QLineEdit;
class QToolButton;
class QWidget;
class TMaskedText;
class TShape;

// "MS Sans Serif" (the system's sans-serif face where that is missing) at a pixel size.
QFont PixelFont(int pixels, bool bold = false, bool underline = false);

void SetTextColour(QWidget* widget, const QColor& colour);

// The label's place: design, grown where the label's text needs more room than
// the design gives (the system's face may be wider than the one the layout was
// made for). It grows away from the edge its alignment names, or evenly from its
// centre, so that the text stays where the layout puts it, and never past the
// parent's left edge.
QRect FittedLabelRect(const QLabel* label, const QRect& design);

// Places a control at its design geometry in its panel and anchors it there.
void Place(QWidget* control, QRect design, unsigned anchors);
// A label of a given size, grown where its text needs more room.
void PlaceLabel(QLabel* label, QRect design, unsigned anchors);
// A label that sizes itself to its text, at its design top left corner.
void PlaceAutoSized(QLabel* label, QPoint topLeft, unsigned anchors);

// A plain-text label of a given font.
template <typename Label>
Label* MakeLabel(QWidget* parent, const QString& text, const QFont& font) {
  auto* label = new Label(parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  label->setText(text);
  return label;
}

// A right-aligned caption in the window's font that ends where its design place ends.
QLabel* MakeFieldCaption(QWidget* parent, const char* text, QRect design);
// A one-line edit field that takes at most maxLength characters.
QLineEdit* MakeEdit(QWidget* parent, QRect place, int maxLength);

// A flat button with a picture (":/pictures/<picture>") and a tool tip, named by the tool
// tip's words for assistive tools; Tab reaches it (TSpeedButton).
QToolButton* MakeSpeedButton(QWidget* panel, const char* picture, const char* hint, QRect design,
                             unsigned anchors);
// A static text with a single border on white.
QLabel* MakeStaticText(QWidget* panel, QRect design);
// The same for a text that can be masked (a password).
TMaskedText* MakeMaskedText(QWidget* panel, QRect design);
// A black shape behind a control, as its shadow.
TShape* MakeShadow(QWidget* panel, QRect design, unsigned anchors);
// A white shape with a black outline around a control.
TShape* MakeFrame(QWidget* panel, QRect design, unsigned anchors);
// A panel without a frame, filled with the window's colour.
QFrame* MakePanel(QWidget* window, QSize designSize);
