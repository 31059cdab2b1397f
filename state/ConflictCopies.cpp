/*
 * Recognises conflict copies by file name alone and derives the data file each belongs to; nothing
 * is opened. FindConflictCopies puts the names in a folder through ParseConflictCopyName, which
 * takes the first pattern that matches.
 */
#include "state/ConflictCopies.h"

#include <QDir>
#include <QRegularExpression>

namespace {

struct TPattern {
  const char* tool;
  QRegularExpression expression;  // captures the data file's stem and extension
};

const std::vector<TPattern>& Patterns() {
  static const std::vector<TPattern> patterns = {
      {"Syncthing",
       QRegularExpression(R"(^(.+)\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7}(\.[^.]+)$)")},
      {"Nextcloud",
       QRegularExpression(R"(^(.+) \(conflicted copy \d{4}-\d{2}-\d{2} \d{6}\)(\.[^.]+)$)")},
      {"Dropbox",
       QRegularExpression(
           R"(^(.+) \([^()]*'s conflicted copy \d{4}-\d{2}-\d{2}(?: \(\d+\))?\)(\.[^.]+)$)")},
  };
  return patterns;
}

}  // namespace

std::optional<TConflictCopy> ParseConflictCopyName(const QString& name) {
  for (const TPattern& pattern : Patterns()) {
    const QRegularExpressionMatch match = pattern.expression.match(name);
    if (!match.hasMatch()) continue;
    // Joining the two captures cuts the tool's mark out: "QMKABCDE" and ".DAT" give
    // "QMKABCDE.DAT".
    const QString dataFileName = match.captured(1) + match.captured(2);
    if (dataFileName.contains('/')) return std::nullopt;
    return TConflictCopy{name, dataFileName, QString::fromLatin1(pattern.tool)};
  }
  return std::nullopt;
}

std::vector<TConflictCopy> FindConflictCopies(const QString& folder) {
  std::vector<TConflictCopy> copies;
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& name : names) {
    auto copy = ParseConflictCopyName(name);
    // The patterns accept any extension, so conflict copies of other files are dropped here;
    // ".dat" passes as well.
    if (copy && copy->dataFileName.endsWith(".DAT", Qt::CaseInsensitive))
      copies.push_back(std::move(*copy));
  }
  return copies;
}
