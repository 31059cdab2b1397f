// The window's offer to merge the conflict copies that a file-sync tool left beside the
// data files.

#include <QFrame>

#include "app/MainWindow.h"
#include "platform/AnsiText.h"
#include "state/ConflictMerge.h"
#include "widgets/MessageBoxes.h"

namespace {

// "safe "Bank"", "the list of safes", or the file's name when no safe lists it.
QString WhoseCopy(const TConflictCopy& copy) {
  if (IsDirectoryCopy(copy)) return QStringLiteral("the list of safes");
  if (const auto entry = SafeEntryOfCopy(copy, SafeList)) {
    return QStringLiteral("safe \"%1\"").arg(AnsiToQString(TrimText(SafeList[*entry].SafeName)));
  }
  return copy.dataFileName + QStringLiteral(", which no safe lists");
}

QString OfferText(const TConflictCopy& copy) {
  const bool directory = IsDirectoryCopy(copy);
  return QStringLiteral(
             "%1 left a conflict copy of %2: %3. It holds the other version, kept when two "
             "machines changed it at the same time.\n\nMerge it in now? Every %4 of both "
             "versions is kept, one that both hold with other contents twice; the copy then "
             "goes to the backups.")
      .arg(copy.tool, WhoseCopy(copy), copy.copyName,
           directory ? QStringLiteral("safe") : QStringLiteral("account"));
}

}  // namespace

void TfrmSafes::OfferConflictCopies() {
  for (const TConflictCopy& copy : ListsConflictCopies()) {
    // Declined, or told why it could not be merged: asked about again at the next start.
    if (!offeredCopies_.insert(copy.copyName).second) continue;
    if (!ConfirmBox(OfferText(copy))) continue;
    const TConflictMerge merge = MergeListsConflictCopy(copy);
    if (merge.merged) {
      ShowInformationBox(AnsiToQString(merge.message));
    } else {
      ShowErrorBox(AnsiToQString(merge.message));
    }
    // What is shown comes from the files as they are now.
    if (IsDirectoryCopy(copy)) {
      ShowSafesAgain([this] {
        LoadSafeList();
        return true;
      });
    } else if (AnsiToQString(OpenedSafeFileName()) == copy.dataFileName) {
      ShowAccountsAgain([this] {
        ReadOpenedSafe(OpenedSafeFileName());
        return true;
      });
    }
  }
}
