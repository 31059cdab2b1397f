#include <gtest/gtest.h>

#include <QtGlobal>

#include "state/ContainerKey.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/Secrets.h"

namespace {

// The Secret Service test runs on a real keyring (keyring_tests); here, no bus at all.
TEST(TContainerKeyTest, WithoutASessionBusTheDefaultStaysAndNothingIsStored) {
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillmark-test-bus");
  SetContainerPassphrase({});
  const std::string defaultPassphrase = ContainerPassphrase();

  EXPECT_EQ(LoadContainerPassphrase(), TPassphraseSource::Default);
  EXPECT_SECRET_EQ(ContainerPassphrase(), defaultPassphrase);
  QString error;
  EXPECT_FALSE(StoreKeyringPassphrase("not stored", error));
  EXPECT_TRUE(error.startsWith("The passphrase was not stored in the keyring"))
      << error.toStdString();
}

}  // namespace
