#pragma once

// Clears a copied secret from the clipboard after a while, but only while the clipboard
// still holds it: a text that the user copied since is never touched. What was copied is
// remembered as a SHA-256 hash, never as a plain copy. Only the clipboard is used, never
// the primary selection.

#include <QByteArray>
#include <QObject>
#include <QString>

// What a clearing did: nothing was waiting (or its time has not come), the clipboard was
// cleared, or it was left alone because it holds another text now.
enum class TClearing { Nothing, Cleared, LeftAlone };

class TClipboardClearer : public QObject {
  Q_OBJECT

 public:
  explicit TClipboardClearer(QObject* parent = nullptr);
  // Clears the clipboard if it is still ours: the program is ending.
  ~TClipboardClearer() override;

  // Puts text on the clipboard as a secret; clears it after seconds (0: only on ClearIfOurs).
  void Copy(const QString& text, int seconds);
  // Clears the clipboard now if it still holds what Copy put there.
  TClearing ClearIfOurs();
  // Clears the clipboard when its time has come; its owner's poll timer calls it.
  TClearing Poll();
  // Whether a copy is still waiting to be cleared.
  bool Waiting() const { return !hash_.isEmpty(); }
  // ClockNow() when the waiting copy is cleared; -1 when it is cleared only by ClearIfOurs.
  qint64 Deadline() const { return deadline_; }

 signals:
  // The copy waits no more: the clipboard was cleared, or it held something else by then.
  void Finished();

 private:
  bool ClipboardIsOurs() const;
  void Forget();

  QByteArray hash_;
  qint64 deadline_ = -1;  // ClockNow() when the clipboard is cleared; -1: never by time
};
