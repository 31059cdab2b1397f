#include "desktop/Clipboard.h"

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
  EXPECT_TRUE(data->text() == QStringLiteral("p@ss w0rd")) << "clipboard text differs";
  EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
  EXPECT_TRUE(QGuiApplication::clipboard()->text() == QStringLiteral("p@ss w0rd"));
}

}  // namespace
