#include "app/ProcessSetup.h"

#include <sys/prctl.h>
#include <sys/resource.h>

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

bool ClaimDataFolder(TDataFolderLock& lock, const QString& folder) {
  const QString ending =
      QStringLiteral("\n\nQuillmark ends now without changing anything in that folder.");
  if (!lock.TryLock()) {
    ShowErrorBox(lock.Message() + ending);
    return false;
  }
  if (RekeyUnfinished(folder)) {
    ShowErrorBox(RekeyUnfinishedMessage(folder) + ending);
    return false;
  }
  return true;
}

void LoadPassphraseSetting() {
  LoadContainerPassphrase();
}
