#pragma once

// Bytes of files, for tests that make and check files themselves.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

// The file's bytes; empty when it cannot be read.
QByteArray ReadFileBytes(const QString& fileName);
std::string ReadFileBytes(const std::string& fileName);
// Replaces the file's bytes; fails the test when they cannot be written.
void WriteFileBytes(const QString& fileName, const QByteArray& bytes);
void WriteFileBytes(const std::string& fileName, const std::string& bytes);
// A file of size bytes made with truncate: it holds no data, so it costs no disk space
// however large it is.
void MakeSparseFile(const QString& fileName, qint64 size);
// The file's inode, size, modification time and allocated blocks: unchanged while nothing
// writes, replaces or truncates it. Empty when it is missing.
std::string FileStamp(const QString& fileName);
// Names in a folder, sorted, hidden ones included.
std::vector<std::string> FolderEntries(const std::string& folder);
