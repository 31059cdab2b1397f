#pragma once

// A fresh program for every test: an empty temporary folder as the current
// directory and the settings file's folder, claimed as the program claims its data
// folder, the five windows created as the program creates them, message boxes answered
// and recorded, fast slides.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "state/DataFolder.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/DialogAnswer.h"
#include "tests/support/Records.h"
#include "widgets/MessageBoxes.h"

struct TShownMessage {
  TMsgKind kind;
  QString text;
};

class TAppTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Claims the folder for the test's run (once) and creates the five windows, hidden, in
  // the program's order.
  void StartProgram();
  // Creates and shows them, as the program does before its message loop.
  void StartAndShow();
  // Opens the safe on that row of the safe grid, its password typed in the password
  // dialog; fails the test when it does not open.
  void OpenSafeAt(int row, const QString& password);

  // Runs action once, as soon as dialog is shown (modal dialogs block the
  // caller). A dialog still open after the action is closed, and noted.
  void WhenShown(QWidget* dialog, std::function<void()> action);
  // Whether every action given to WhenShown ran, and none had to close its dialog.
  bool AllDialogActionsRanAndClosed() const;

  QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
  QByteArray FileBytes(const QString& name) const;
  void WriteBytes(const QString& name, const QByteArray& bytes) const;
  void WriteSettings(const QByteArray& content) const;

  // Messages shown so far; confirmations are answered with confirmAnswer.
  std::vector<TShownMessage> messages;
  TMsgAnswer confirmAnswer = TMsgAnswer::Yes;

 private:
  QTemporaryDir folder_;
  std::unique_ptr<TDataFolder> dataFolder_;
  QString previousFolder_;
  QString previousSettings_;
  int16_t previousPause_ = 0;
  TMsgResponder previousResponder_;
  std::vector<std::unique_ptr<TDialogAnswer>> actions_;
};

SAFEINFO MakeAccount(const std::string& account, const std::string& userId,
                     const std::string& password, const std::string& url,
                     const std::string& remarks = std::string());

// Three safes with their directory file written (their own files are not).
QUILLMARKSARRAY WriteThreeSafes();
// The directory file read back; fails the test if it cannot be read.
QUILLMARKSARRAY ReadDirectory();
// The entry as it reads back from the directory, fields padded to their widths.
SAFEENTRY Padded(const SAFEENTRY& safe);

// The control lies at expected; a label whose text is wider in this face than
// the layout's may have grown from the edge or centre its alignment names.
void ExpectAtDesignPlace(const QWidget* control, const QRect& expected);

// The widgets that Tab visits from first on, within parent (at most limit of them).
std::vector<QWidget*> TabChain(QWidget* first, const QWidget* parent, std::size_t limit = 10);
