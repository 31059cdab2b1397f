#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

QByteArray ReadFileBytes(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

std::string ReadFileBytes(const std::string& fileName) {
  return ReadFileBytes(QFile::decodeName(QByteArray::fromStdString(fileName))).toStdString();
}

void WriteFileBytes(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fileName.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

void WriteFileBytes(const std::string& fileName, const std::string& bytes) {
  WriteFileBytes(QFile::decodeName(QByteArray::fromStdString(fileName)),
                 QByteArray::fromStdString(bytes));
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  const QStringList entries =
      QDir(QString::fromStdString(folder))
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries) names.push_back(entry.toStdString());
  return names;
}
