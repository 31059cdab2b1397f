#pragma once

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <string>

#include "tests/support/Files.h"
#include "tests/support/LocaleGuard.h"

// Every test that touches files works in a temporary folder of its own.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
  std::string Folder() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
};

// The plain text of a container written under ContainerPassphrase, decrypted by the
// reference implementation; fails the test when the check block does not match.
std::string PlainTextOf(const std::string& path);
// A container of the text under ContainerPassphrase, written by the reference.
void WriteReferenceContainer(const std::string& path, const std::string& text);
