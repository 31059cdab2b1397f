#include "tests/support/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

void MakeSparseFile(const QString& fileName, qint64 size) {
  WriteFileBytes(fileName, QByteArray());
  ASSERT_EQ(truncate(QFile::encodeName(fileName).constData(), size), 0) << fileName.toStdString();
}

std::string FileStamp(const QString& fileName) {
  struct stat info {};
  if (stat(QFile::encodeName(fileName).constData(), &info) != 0) return {};
  return std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " +
         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
         std::to_string(info.st_blocks);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  const QStringList entries =
      QDir(QString::fromStdString(folder))
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries) names.push_back(entry.toStdString());
  return names;
}
