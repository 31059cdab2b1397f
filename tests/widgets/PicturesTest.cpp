#include "widgets/Pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace {

// The launcher's icon, installed from packaging/icons/, is the window's icon at each size
// both are drawn in: one drawing makes both.
TEST(PicturesTest, TheLauncherShowsTheWindowsIcon) {
  LoadPictures();
  const struct {
    int size;
    const char* picture;
  } cases[] = {{32, ":/pictures/quillmark.png"}, {64, ":/pictures/quillmark64.png"}};
  for (const auto& icon : cases) {
    const QString launcher =
        QStringLiteral(QMK_SOURCE_DIR
                       "/packaging/icons/hicolor/%1x%1/apps/com.orvanto.Quillmark.png")
            .arg(icon.size);
    const QImage installed(launcher);
    const QImage shown(QString::fromLatin1(icon.picture));
    ASSERT_FALSE(installed.isNull()) << launcher.toStdString();
    ASSERT_FALSE(shown.isNull()) << icon.picture;
    EXPECT_EQ(shown.size(), QSize(icon.size, icon.size)) << icon.picture;
    EXPECT_TRUE(installed.convertToFormat(QImage::Format_ARGB32) ==
                shown.convertToFormat(QImage::Format_ARGB32))
        << icon.picture << " differs from " << launcher.toStdString();
  }
}

}  // namespace
