#pragma once

// Shared pieces of the reliability tests: a scratch folder, the child writer program,
// and a record of everything the program said, which must never hold a secret.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <vector>

#include "storage/QuillmarkFileAccessU.h"
#include "tests/reliability/Samples.h"
#include "tests/support/Files.h"
#include "tests/support/Records.h"

// A test that works in a folder of its own and checks, when it ends, that no text the
// program produced (reporter texts, error texts, child output) holds a secret.
class TReliabilityTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Folder() const { return folder_.path().toStdString(); }
  std::string Path(const std::string& name) const { return Folder() + "/" + name; }
  // Keeps a text the program produced, for the check at the end.
  void Printed(const std::string& text) { printed_.push_back(text); }

 private:
  QTemporaryDir folder_;
  std::vector<std::string> printed_;
  TInfoReporter previousReporter_;
};

// The child writer program: what it printed and how it ended.
struct TChildRun {
  bool exited = false;
  int exitCode = -1;
  bool killed = false;
  std::string output;  // standard output and standard error together
};

// Runs the writer program with these arguments. fileSizeLimit > 0 limits the size of
// every file it writes (SIGXFSZ ignored, so the write fails instead).
TChildRun RunWriter(const std::vector<std::string>& arguments, long fileSizeLimit = 0);
// Starts the writer, waits until it prints its first line (it is then writing), lets
// it go on for `delay` and kills it with SIGKILL.
TChildRun KillWriterAfter(const std::vector<std::string>& arguments,
                          std::chrono::microseconds delay);
