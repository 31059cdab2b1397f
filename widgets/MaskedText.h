#pragma once

#include <QLabel>

// A static text that can draw its text as dots, as a line edit's password echo does: text()
// stays what was set (copying it copies the real text); only what is drawn changes. Masked,
// it draws a fixed number of dots, so the length does not show, and tells assistive
// technology only that a hidden password is there.
class TMaskedText : public QLabel {
 public:
  explicit TMaskedText(QWidget* parent = nullptr);

  void SetMasked(bool masked);
  bool IsMasked() const { return masked_; }
  // Room kept free at the right end inside the frame, for a control placed there: the text
  // is drawn clear of it. 0, and unmasked, the text draws exactly as a plain label.
  void SetReservedRight(int pixels);
  int ReservedRight() const { return reservedRight_; }
  // What is drawn: the text, or the dots when it is masked (none for an empty text).
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool masked_ = false;
  int reservedRight_ = 0;
  bool namedHidden_ = false;  // the accessible name is the one this class gave
};
