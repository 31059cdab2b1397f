/*
 * Ties safes to their files: finds the entry of a file, draws an unused name for a new one and
 * fills an entry from the typed fields. Drawing a name reserves nothing, so the entry must be
 * stored, or the file created, before another name is drawn.
 */
#include "state/SafeEntry.h"

#include <QFile>
#include <QTime>
#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>

#include "crypto/Wipe.h"
#include "platform/AnsiText.h"
#include "state/SafePassword.h"
#include "state/StoredText.h"
#include "storage/DataFileNames.h"

TLetterSource ClockSeededLetters() {
  // Copies of the returned function share this generator, so a copy continues the sequence instead
  // of repeating it.
  auto generator = std::make_shared<std::mt19937>(
      static_cast<std::mt19937::result_type>(QTime::currentTime().msecsSinceStartOfDay()));
  return [generator] { return std::uniform_int_distribution<int>(0, 25)(*generator); };
}

std::optional<std::size_t> SafeEntryOfFile(const QUILLMARKSARRAY& safes,
                                           const std::string& fileName) {
  for (std::size_t i = 0; i < safes.size(); ++i) {
    // Only the entry's name is trimmed and case counts, so fileName must come trimmed and in the
    // stored case.
    if (TrimText(safes[i].FileName) == fileName) return i;
  }
  return std::nullopt;
}

std::string NewSafeFileName(const QUILLMARKSARRAY& safes,
                            const std::function<bool(const std::string&)>& fileExists,
                            const TLetterSource& letters) {
  const auto used = [&](const std::string& name) {
    if (name == SafesFileName || fileExists(name)) return true;
    return std::any_of(safes.begin(), safes.end(), [&](const SAFEENTRY& safe) {
      // Drawn names are all capitals, so an entry "qmkabcde.dat " also blocks QMKABCDE.DAT.
      return UpperCaseText(TrimText(safe.FileName)) == name;
    });
  };
  // 26^5 names: running out means the letter source is broken, not the disk full.
  constexpr int kMaxDraws = 10000;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    std::string name = "QMK";
    // A letter out of range is clamped: 30 gives 'Z', -1 gives 'A'.
    for (int i = 0; i < 5; ++i) name += static_cast<char>('A' + std::clamp(letters(), 0, 25));
    name += ".DAT";
    if (!used(name)) return name;
  }
  throw std::runtime_error("No free name for a new safe file could be found.");
}

std::string NewSafeFileName(const QUILLMARKSARRAY& safes) {
  const auto fileExists = [](const std::string& fileName) {
    return QFile::exists(QFile::decodeName(QByteArray::fromStdString(fileName)));
  };
  return NewSafeFileName(safes, fileExists, ClockSeededLetters());
}

void StoreSafeFields(const TSafeFields& fields, const std::string& fileName, const QDate& today,
                     SAFEENTRY& entry) {
  entry.SafeName = QStringToAnsi(fields.SafeName);
  entry.SafeOwner = QStringToAnsi(fields.SafeOwner);
  // SafeEntryOfFile compares case, so a file passed here as "qmka.dat" is found later only as
  // "QMKA.DAT".
  entry.FileName = UpperCaseText(fileName);
  entry.Day = today.day();
  entry.Month = today.month();
  entry.Year = today.year();
  std::string password = StoredSafePassword(fields.Password1);
  entry.SafePassword = password;
  // Clears the local copy of the password, and only after the entry has taken its text.
  WipeString(password);
}
