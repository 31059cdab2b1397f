#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

class EIniError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An INI file: "[Section]" lines followed by "key=value" lines.
class TIniFile {
 public:
  explicit TIniFile(const QString& fileName);

  // Empty when the file can be read or does not exist; otherwise a message naming the
  // file, for example when it is a folder or a FIFO (which is never opened so that it
  // could block).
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
  // Writes the decimal value in place, as WriteBool does.
  void WriteInteger(const QString& section, const QString& key, int value);

  const QString& FileName() const { return fileName_; }

 private:
  std::optional<long long> ReadValue(const QString& section, const QString& key) const;
  void WriteValue(const QString& section, const QString& key, const QByteArray& valueText);

  QString fileName_;
};
