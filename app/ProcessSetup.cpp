/*
 * Guards the process's memory, takes in the passphrase and turns a start in a data folder into one
 * of three outcomes. A successful claim lands in the caller's pointer; otherwise that pointer
 * stays as it was. TakeContainerPassphrase comes before LoadPassphraseSetting.
 */
#include "app/ProcessSetup.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>

#include "desktop/ShowRequests.h"
#include "state/ContainerKey.h"
#include "state/DataFolder.h"
#include "storage/QuillmarkFileAccessU.h"
#include "widgets/MessageBoxes.h"

bool ForbidCoreDumps() {
  const rlimit none{0, 0};
  const bool noCore = setrlimit(RLIMIT_CORE, &none) == 0;
  // Tried even when the core limit was refused, so one failure does not cost the other protection.
  const bool notDumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
  return noCore && notDumpable;
}

void TakeContainerPassphrase() {
  (void)ContainerPassphrase();
}

QString ShownElsewhereLine(const QString& folder) {
  return QStringLiteral("Quillmark already runs in the folder %1: its window is now in front.")
      .arg(folder);
}

TFolderClaim ClaimDataFolder(std::unique_ptr<TDataFolder>& claimed, const QString& folder,
                             int keepBackups, int answerMs) {
  try {
    claimed = std::make_unique<TDataFolder>(folder, keepBackups);
    return TFolderClaim::Claimed;
  } catch (const EDataFolderClaim& refused) {
    // Only a lock refusal is worth asking about; other refusals, and a lock holder that stays
    // silent, lead to the box.
    if (refused.Refusal() == TClaimRefusal::Lock && AskRunningProgramToShow(folder, answerMs)) {
      std::fprintf(stderr, "%s\n", qPrintable(ShownElsewhereLine(folder)));
      return TFolderClaim::ShownElsewhere;
    }
    ShowErrorBox(
        QString::fromStdString(refused.what()) +
        QStringLiteral("\n\nQuillmark ends now without changing anything in that folder."));
    return TFolderClaim::Refused;
  }
}

void LoadPassphraseSetting() {
  LoadContainerPassphrase();
}
