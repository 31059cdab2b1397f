/*
 * Puts a message to the user in a modal box, or to an installed responder in its place. The public
 * box functions go through Ask, which looks for the responder at each call and falls back to
 * ShowRealBox when it is empty.
 */
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "widgets/OwnerWindow.h"

namespace {

// Built at its first use, so that it exists even for a caller that runs during static
// initialization.
TMsgResponder& Responder() {
  static TMsgResponder responder;
  return responder;
}

TMsgAnswer ShowRealBox(TMsgKind kind, const QString& text) {
  QWidget* owner = DialogOwnerWindow();
  QMessageBox box(owner);
  box.setWindowTitle(QCoreApplication::applicationName());
  box.setText(QString(text).remove(QLatin1Char('\r')));
  // Before the flag below: the box's modality sets its window flags anew.
  box.setWindowModality(Qt::ApplicationModal);
  // A box of no window (before any is shown) must not open behind another program's
  // window that stays on top.
  if (owner == nullptr) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  switch (kind) {
    case TMsgKind::Error:
      box.setIcon(QMessageBox::Critical);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case TMsgKind::Information:
      box.setIcon(QMessageBox::Information);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case TMsgKind::Confirmation:
      box.setIcon(QMessageBox::Question);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::No);
      break;
  }
  const int answer = box.exec();
  if (kind != TMsgKind::Confirmation) return TMsgAnswer::Ok;
  // Escape or closing the box gives No, the escape button set above; Enter on the untouched box
  // gives Yes.
  return answer == QMessageBox::Yes ? TMsgAnswer::Yes : TMsgAnswer::No;
}

TMsgAnswer Ask(TMsgKind kind, const QString& text) {
  if (Responder()) return Responder()(kind, text);
  return ShowRealBox(kind, text);
}

}  // namespace

TMsgResponder SetMessageResponder(TMsgResponder responder) {
  // Moving leaves the stored function in an unspecified state, so the assignment below must
  // follow. Handing back an empty responder brings the real boxes back.
  TMsgResponder previous = std::move(Responder());
  Responder() = std::move(responder);
  return previous;
}

void ShowErrorBox(const QString& text) {
  Ask(TMsgKind::Error, text);
}

void ShowInformationBox(const QString& text) {
  Ask(TMsgKind::Information, text);
}

bool ConfirmBox(const QString& text) {
  return Ask(TMsgKind::Confirmation, text) == TMsgAnswer::Yes;
}
