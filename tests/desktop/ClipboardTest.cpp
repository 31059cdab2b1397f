/*
 * Copies a secret through the desktop helper and checks that the clipboard then offers it as plain
 * text, together with a hint meant for clipboard managers.
 */
#include "desktop/Clipboard.h"
#include "tests/support/Secrets.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

TEST(ClipboardTest, SecretIsPlainTextMarkedForClipboardManagers) {
  CopySecretToClipboard(QStringLiteral("p@ss w0rd"));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasText());
  EXPECT_SECRET_EQ(data->text(), QStringLiteral("p@ss w0rd")) << "clipboard text differs";
  // The hint travels as a separate format, so the text itself stays unchanged.
  EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
  EXPECT_SECRET_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("p@ss w0rd"));
}

}  // namespace
