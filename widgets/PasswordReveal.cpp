#include "widgets/PasswordReveal.h"

#include <QIcon>
#include <QLineEdit>

#include "widgets/MaskedText.h"
#include "widgets/Pictures.h"
#include "widgets/SpeedButton.h"

namespace {

constexpr int kEyeSide = 18;  // the eye's button in a static text, pixels

}  // namespace

TPasswordReveal::TPasswordReveal(QLineEdit* edit) : QAction(edit) {
  mask_ = [edit](bool masked) {
    edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
  };
  // Off, the edit has no action at all, so that its text keeps the whole width.
  showEye_ = [this, edit](bool shown) {
    if (shown == edit->actions().contains(this)) return;
    if (shown) {
      edit->addAction(this, QLineEdit::TrailingPosition);
    } else {
      edit->removeAction(this);
    }
  };
  Start();
}

TPasswordReveal::TPasswordReveal(TMaskedText* text) : QAction(text) {
  // A button of its own, so that Tab reaches it between the controls around the text.
  auto* eye = new TSpeedButton(text);
  eye->setDefaultAction(this);
  eyeButton_ = eye;
  eye->setIconSize(QSize(kEyeSide - 4, kEyeSide - 4));
  const int inner = text->frameWidth();
  eye->setGeometry(text->width() - inner - kEyeSide, inner, kEyeSide, text->height() - 2 * inner);
  mask_ = [text](bool masked) { text->SetMasked(masked); };
  // The eye's button holds the action, so Ctrl+H works while the eye is shown. The text
  // keeps clear of the eye while it is there.
  showEye_ = [text, eye](bool shown) {
    eye->setVisible(shown);
    text->SetReservedRight(shown ? kEyeSide : 0);
  };
  Start();
}

void TPasswordReveal::Start() {
  LoadPictures();
  setCheckable(true);
  setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  Apply();
  connect(this, &QAction::toggled, this, &TPasswordReveal::Apply);
}

void TPasswordReveal::SetMasking(bool on) {
  masking_ = on;
  setChecked(false);
  Apply();
}

void TPasswordReveal::SetHoldsPassword(bool holds) {
  holds_ = holds;
  Apply();
}

void TPasswordReveal::Conceal() {
  setChecked(false);
}

bool TPasswordReveal::Masked() const {
  return masking_ && holds_ && !isChecked();
}

void TPasswordReveal::Apply() {
  const bool shown = isChecked();
  setIcon(QIcon(shown ? QStringLiteral(":/pictures/hidepassword.png")
                      : QStringLiteral(":/pictures/showpassword.png")));
  setText(shown ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
  setToolTip(text() + QStringLiteral(" (Ctrl+H)"));
  setEnabled(masking_ && holds_);
  mask_(Masked());
  showEye_(masking_);
}
