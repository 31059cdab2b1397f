// Every key the settings file holds is documented, with its default, in the README's table
// and in quillmark(1): a key added to the settings without a word for the user fails here.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "state/Settings.h"

namespace {

QString SourceText(const char* relative) {
  QFile file(QStringLiteral(QMK_SOURCE_DIR "/") + QString::fromLatin1(relative));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each key with its default, as the program writes the defaults.
std::vector<std::pair<QString, QString>> WrittenDefaults() {
  QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("Quillmrk.ini"));
  WriteSettings(fileName, TSettings{});
  QFile file(fileName);
  std::vector<std::pair<QString, QString>> keys;
  if (!file.open(QIODevice::ReadOnly)) return keys;
  const QRegularExpression line(QStringLiteral("^(\\w+)=(\\d+)\\s*$"),
                                QRegularExpression::MultilineOption);
  for (auto match = line.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    keys.emplace_back(found.captured(1), found.captured(2));
  }
  return keys;
}

TEST(SettingsDocumentedTest, EveryKeyWithItsDefaultInTheReadmeAndTheManualPage) {
  const auto keys = WrittenDefaults();
  ASSERT_GE(keys.size(), 10u);
  const QString readme = SourceText("README.md");
  const QString manual = SourceText("packaging/man/quillmark.1");
  ASSERT_FALSE(readme.isEmpty());
  ASSERT_FALSE(manual.isEmpty());
  for (const auto& [key, value] : keys) {
    const QString row = QStringLiteral("| `%1` | %2 |").arg(key, value);
    EXPECT_TRUE(readme.contains(row)) << "README.md has no row " << row.toStdString();
    // The entry's paragraph: from ".B Key" to the next request.
    const QRegularExpression entry(
        QStringLiteral("\\n\\.B %1\\n((?:[^.\\n][^\\n]*\\n)+)").arg(key));
    const QString paragraph = entry.match(manual).captured(1);
    EXPECT_TRUE(paragraph.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(value))))
        << "quillmark.1 has no entry .B " << key.toStdString() << " naming " << value.toStdString();
  }
}

}  // namespace
