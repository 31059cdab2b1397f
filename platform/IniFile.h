#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

class EIniError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An INI file: "[Section]" lines followed by "key=value" lines. The file is read once, at
// the first read or write; every later one works on what was read and written then, so
// that all values come from one version of the file.
class TIniFile {
 public:
  // A settings file holds a few hundred bytes: a larger file than this is none, and is
  // neither read nor written.
  static constexpr qint64 MaxFileBytes = qint64{1} << 20;

  explicit TIniFile(const QString& fileName);

  // Empty when the file can be read or does not exist; otherwise a message naming the
  // file, for example when it is a folder or a FIFO (which is never opened so that it
  // could block) or larger than MaxFileBytes.
  QString ReadError() const;
  // Integer value (decimal, or hexadecimal after "0x"/"0X" when longer than two
  // characters); non-zero is true. Missing key, empty value or no integer: def.
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  // Writes "1" or "0" in place, keeping every other line; creates a missing file.
  // The file is replaced atomically; throws EIniError (its message names the file) on failure,
  // and when the file is there but cannot be read (ReadError), leaving it as it is.
  void WriteBool(const QString& section, const QString& key, bool value);
  // The same integer reading as ReadBool; hexadecimal values above 0x7FFFFFFF wrap to
  // negative numbers. Missing key, empty value or no integer: def.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // The integer as written, decimal or hexadecimal, not cut to 32 bits: a number beyond
  // the range of a long long reads as its nearest end. Missing key, empty value or no
  // integer: def.
  long long ReadInt64(const QString& section, const QString& key, long long def) const;
  // Writes the decimal value in place, as WriteBool does.
  void WriteInteger(const QString& section, const QString& key, int value);

  const QString& FileName() const { return fileName_; }

 private:
  // The text after "=" of the key's line, if the section has one.
  std::optional<QByteArray> ValueText(const QString& section, const QString& key) const;
  std::optional<int> ReadInt32(const QString& section, const QString& key) const;
  void WriteValue(const QString& section, const QString& key, const QByteArray& valueText);
  // The file's bytes, read at the first call: empty when it is missing or unreadable.
  const QByteArray& Content() const;

  QString fileName_;
  mutable std::optional<QByteArray> content_;
  mutable QString readError_;
};
