// The safe directory reader on arbitrary plain text in a valid container. Whatever it
// reads must survive the writer: the entries it keeps, written back and read again,
// come back the same (an entry whose file name is not plain is kept and stays damaged). A failure
// leaves the caller's array alone or replaces it with the entries that could be read, never with
// anything else.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

QUILLMARKSARRAY Sentinel() {
  SAFEENTRY entry;
  entry.SafeName = std::string("untouched");
  return {entry};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qmk_fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qmk_fuzz::ScratchPath("QMKSAFES.DAT");
  const std::string text(reinterpret_cast<const char*>(data), size);
  qmk_fuzz::WriteContainer(path, text);

  char flag = '?';
  std::string status;
  QUILLMARKSARRAY safes = Sentinel();
  ReadSafesFile(path, flag, status, safes);
  QMK_FUZZ_CHECK(flag == '0' || flag == '1');
  QMK_FUZZ_CHECK(status.size() <= 75);
  if (flag == '0') QMK_FUZZ_CHECK(status == " ");
  if (status == "No safes files found!") {
    QMK_FUZZ_CHECK(safes == Sentinel());
    return 0;
  }
  QMK_FUZZ_CHECK(flag == '0' || status.rfind("Damaged line ", 0) == 0);

  WriteSafesFile(path, safes);
  char againFlag = '?';
  std::string againStatus;
  QUILLMARKSARRAY again;
  ReadSafesFile(path, againFlag, againStatus, again);
  // A kept entry whose file name is no plain name of the data folder stays damaged.
  bool plainNames = true;
  for (const SAFEENTRY& safe : safes) plainNames = plainNames && IsPlainDataFileName(safe.FileName);
  if (plainNames) {
    QMK_FUZZ_CHECK(againFlag == '0' || (safes.empty() && againStatus == "No safes files found!"));
  } else {
    QMK_FUZZ_CHECK(againStatus.rfind("Damaged line ", 0) == 0);
  }
  QMK_FUZZ_CHECK(again == safes);
  return 0;
}
