#pragma once

// A running Quillmark listens on a local socket of its data folder, so that a second start
// there brings the running window to the front instead of opening a box of its own. The
// socket lies in a folder only this user may enter, and its name is a hash of the data
// folder's canonical path; only processes of the same user are answered.

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The socket's path for dataFolder; empty when no private folder can be had for it.
QString ShowRequestSocketPath(const QString& dataFolder);

// Asks the program that listens for dataFolder to bring its window to the front. True only
// when it said it did within timeoutMs; false when nobody listens or the program hangs.
bool AskRunningProgramToShow(const QString& dataFolder, int timeoutMs);

class TShowRequests : public QObject {
 public:
  // Listens for dataFolder (whose lock the caller holds, so a socket left there is stale)
  // and calls show, which brings the window to the front, for every request of this user.
  TShowRequests(const QString& dataFolder, std::function<void()> show, QObject* parent = nullptr);
  ~TShowRequests() override;

  bool IsListening() const;

 private:
  void Accept();
  void Answer(QLocalSocket* socket);

  std::function<void()> show_;
  QLocalServer* server_;
};
