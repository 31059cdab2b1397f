#pragma once

// What the tests of the everyday safeguards share: a clock that only moves when told,
// a login manager that signals when told, and an opened safe with one account.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "desktop/Clock.h"
#include "desktop/LoginManager.h"
#include "tests/support/AppTestSupport.h"

class TSafeguardsTest : public TAppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the clock on and lets the program's timers look at it.
  void Advance(qint64 ms);
  // "Bank" (password "ONE") with one account, opened through the password dialog.
  void OpenBank();
  bool SafeLocked() const;
  static QString ClipboardText();

  static constexpr const char* kUserId = "ann.doe";
  static constexpr const char* kPassword = "s3cr3t-pw";

  qint64 now = 1'000'000;
  // The login manager the program made; valid while the program runs.
  TLoginManager* login = nullptr;

 private:
  TClock previousClock_;
  TLoginManagerMaker previousMaker_;
};
