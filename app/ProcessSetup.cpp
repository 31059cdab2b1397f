#include "app/ProcessSetup.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>

#include "desktop/ShowRequests.h"
#include "state/ContainerKey.h"
#include "state/DataFolderLock.h"
#include "state/Rekey.h"
#include "storage/QuillmarkFileAccessU.h"
#include "widgets/MessageBoxes.h"

bool ForbidCoreDumps() {
  const rlimit none{0, 0};
  const bool noCore = setrlimit(RLIMIT_CORE, &none) == 0;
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

TFolderClaim ClaimDataFolder(TDataFolderLock& lock, const QString& folder, int answerMs) {
  const QString ending =
      QStringLiteral("\n\nQuillmark ends now without changing anything in that folder.");
  if (!lock.TryLock()) {
    if (AskRunningProgramToShow(folder, answerMs)) {
      std::fprintf(stderr, "%s\n", qPrintable(ShownElsewhereLine(folder)));
      return TFolderClaim::ShownElsewhere;
    }
    ShowErrorBox(lock.Message() + ending);
    return TFolderClaim::Refused;
  }
  if (RekeyUnfinished(folder)) {
    ShowErrorBox(RekeyUnfinishedMessage(folder) + ending);
    return TFolderClaim::Refused;
  }
  return TFolderClaim::Claimed;
}

void LoadPassphraseSetting() {
  LoadContainerPassphrase();
}
