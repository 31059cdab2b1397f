/*
 * Gets a save path either from an installed responder or, when there is none, from a modal dialog.
 * Both ways end in a path or in an empty text for a cancel. The responder is a single shared slot,
 * so setting one affects every later question until the previous one is put back.
 */
#include "widgets/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <utility>

#include "widgets/OwnerWindow.h"

namespace {

// A static inside the function is built on first use, so it is ready even for a caller that runs
// during static initialisation.
TSaveNameResponder& Responder() {
  static TSaveNameResponder responder;
  return responder;
}

QString ShowRealDialog(const QString& caption, const QString& proposed, const QString& filter,
                       const QString& suffix) {
  // The proposed path is split in two: for "/tmp/a.pdf" the dialog opens in "/tmp" and has "a.pdf"
  // filled in.
  const QFileInfo place(proposed);
  QFileDialog dialog(DialogOwnerWindow(), caption, place.absolutePath(), filter);
  // The program's own dialog, not the desktop's: it is a window of this program, which
  // the safe lock cancels like any other dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(place.fileName());
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.front();
}

}  // namespace

TSaveNameResponder SetSaveNameResponder(TSaveNameResponder responder) {
  // The slot's content is unspecified after the move, so it must be assigned before anyone reads
  // it.
  TSaveNameResponder previous = std::move(Responder());
  Responder() = std::move(responder);
  return previous;
}

QString AskSaveFileName(const QString& caption, const QString& proposed, const QString& filter,
                        const QString& suffix) {
  if (!Responder()) return ShowRealDialog(caption, proposed, filter, suffix);
  QString chosen = Responder()(caption, proposed);
  // The real dialog adds its default suffix itself; a responder's answer gets it here. With suffix
  // "pdf", "report" becomes "report.pdf" and "report.txt" stays. An empty answer must stay empty,
  // or a cancel would turn into the file name ".pdf".
  if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
    chosen += QLatin1Char('.') + suffix;
  return chosen;
}
