#pragma once

// The control that shows a masked password for a while: an eye at the right end of the
// field that holds the password, and Ctrl+H while the field's window is active. Without
// masking the field is exactly as it always was: no dots, no eye, no shortcut.

#include <QAction>
#include <functional>

class QLineEdit;
class QToolButton;
class TMaskedText;

class TPasswordReveal : public QAction {
 public:
  // The eye inside the edit's right end; the edit's echo mode follows.
  explicit TPasswordReveal(QLineEdit* edit);
  // The eye on a small button inside the text's right end; the text's dots follow.
  explicit TPasswordReveal(TMaskedText* text);

  // On: the field is masked until it is revealed. Off: the field as it always was.
  void SetMasking(bool on);
  // Whether the field holds a password now; without one ("-", nothing) it shows its text
  // and the eye cannot be used.
  void SetHoldsPassword(bool holds);
  // Masked again: another account is selected, the safe closes, the dialog opens again.
  void Conceal();
  // Whether the field shows dots now.
  bool Masked() const;
  // The eye's button beside a static text, for the window's Tab order; an edit's eye is
  // inside the edit and has none (Ctrl+H reaches it).
  QToolButton* EyeButton() const { return eyeButton_; }

 private:
  void Start();
  void Apply();

  std::function<void(bool masked)> mask_;
  std::function<void(bool shown)> showEye_;
  QToolButton* eyeButton_ = nullptr;
  bool masking_ = false;
  bool holds_ = true;
};
