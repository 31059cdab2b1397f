#pragma once

// The writers' common path: a container written in one piece, the plain text wiped
// afterwards, and a failure either shown through the information reporter or handed
// back to the caller. Internal to storage/.

#include <exception>
#include <string>

#include "storage/FileResults.h"
#include "storage/ReplacingWrites.h"

namespace qmk_storage {

// Writes the container of text to fileName, calling beforeReplace (when set) once the new
// content is complete and the old file still in place. False when the target cannot be
// opened (nothing is written then); a failure while writing raises EInOutError, and the
// previous file stays whole either way. written (when given) receives the bytes and the
// stamp of what is on disk after a write that succeeded.
bool WriteContainer(const std::string& text, const std::string& fileName,
                    const std::string& passphrase, const TBeforeReplace& beforeReplace,
                    TWrittenFile* written = nullptr);

// WriteContainer under ContainerPassphrase of a plain text that a writer built; the
// text is wiped however the write ends.
bool EncryptAndWipe(std::string& text, const std::string& fileName,
                    const TBeforeReplace& beforeReplace, TWrittenFile* written = nullptr);

// The hook that SetBeforeReplace installed (empty when none), for the writers that are
// given no action of their own.
TBeforeReplace InstalledBeforeReplace();

// "Unable to open the out file:" directly followed by the name, as the writer reports it.
std::string OpenFailureMessage(const std::string& fileName);
// Shows the message through the information reporter (standard error without one).
void ReportInfo(const std::string& text);

// Runs write(), which returns false when its target cannot be opened, and says how it went.
template <typename Write>
TWriteResult WriteResultOf(const std::string& fileName, Write&& write) {
  try {
    if (!write()) return {false, OpenFailureMessage(fileName), false};
    return {};
  } catch (const std::exception& error) {
    return {false, error.what()};
  } catch (...) {
    return {false, "Error writing file " + fileName};
  }
}

// The same, with an unopenable target shown through the information reporter and any
// other failure raised, as the writers have always done.
template <typename Write>
void WriteReported(const std::string& fileName, Write&& write) {
  if (!write()) ReportInfo(OpenFailureMessage(fileName));
}

}  // namespace qmk_storage
