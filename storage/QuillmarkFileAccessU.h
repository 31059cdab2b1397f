#pragma once

// Storage of Quillmark: the encrypted container, the safe directory file and
// the safe files. Texts are bytes in the Windows-1252 code page.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "storage/FileResults.h"
#include "storage/FixedText.h"
#include "storage/Format.h"

class TQmk_blowfish;

// Input/output failure that the status pair does not report; the message names the file.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One safe of the directory.
struct SAFEENTRY {
  TFixedText<qmk_storage::kSafeNameLength> SafeName;
  TFixedText<qmk_storage::kSafeOwnerLength> SafeOwner;
  TFixedText<qmk_storage::kSafeFileNameLength> FileName;
  int32_t Day = 0;
  int32_t Month = 0;
  int32_t Year = 0;
  TFixedText<qmk_storage::kSafePasswordLength> SafePassword;

  friend bool operator==(const SAFEENTRY&, const SAFEENTRY&) = default;
};
using QUILLMARKSARRAY = std::vector<SAFEENTRY>;

// One account of a safe.
struct SAFEINFO {
  std::string Account;
  std::string UserId;
  std::string Password;
  std::string URL;
  int32_t Day = 0;
  int32_t Month = 0;
  int32_t Year = 0;
  std::string Remarks;

  friend bool operator==(const SAFEINFO&, const SAFEINFO&) = default;
};
using SAFEINFOARRAY = std::vector<SAFEINFO>;

// The passphrase of every container: $QUILLMARK_PASSPHRASE when set and not empty,
// else the built-in default. The variable is read once, at the first use of any of these
// three functions, and removed from the environment then, so that no program started
// later (a browser for an account's URL) inherits it.
std::string ContainerPassphrase();
// Replaces the passphrase (for one kept in the desktop's keyring); an empty one gives the
// default. The previous value is wiped.
void SetContainerPassphrase(const std::string& passphrase);
// Whether the passphrase in use came from $QUILLMARK_PASSPHRASE.
bool ContainerPassphraseFromEnvironment();

// Where the writer's "Unable to open the out file:" message goes. Without a
// reporter it goes to standard error. Returns the previous reporter.
using TInfoReporter = std::function<void(const std::string& text)>;
TInfoReporter SetInfoReporter(TInfoReporter reporter);

// The cipher instance that EncryptToFile keys and clears (the main window's);
// with none set, each write uses an instance of its own. Returns the previous one.
TQmk_blowfish* SetSharedCipher(TQmk_blowfish* cipher);

// Called with the target's name when a write is about to replace an existing data file
// (after the new content is complete and on disk, with the old file still in place) and
// before RemoveDataFile deletes one, to keep the old version. When it throws, the write
// or the deletion is abandoned, the old file stays, and the exception's message is the
// failure. Returns the previous hook.
using TBeforeReplace = std::function<void(const std::string& fileName)>;
TBeforeReplace SetBeforeReplace(TBeforeReplace hook);

void EncryptToFile(const std::string& text, const std::string& fileName,
                   const std::string& passphrase);
void DecryptToLines(const std::string& fileName, const std::string& passphrase, char& StatusFlag,
                    std::string& StatusText, std::vector<std::string>& lines);
std::string BytesToText(const unsigned char* buffer, std::size_t count);
std::vector<std::string> SplitText(const std::string& text, char separator);

std::string ZeroPad(int32_t value, int32_t width);
// Whether a safe's file name from the directory names a file of the data folder that may
// be a safe's: not empty after trimming, no '/' or '\', not "." or "..", no control
// character, and not the directory file or the settings file (in any case). The reader
// reports a line with any other name as damaged; nothing opens, creates or deletes a
// file by such a name.
bool IsPlainDataFileName(const std::string& fileName);
void ReadSafesFile(const std::string& fileName, char& StatusFlag, std::string& StatusText,
                   QUILLMARKSARRAY& safes);
void WriteSafesFile(const std::string& fileName, const QUILLMARKSARRAY& safes);
void ReadSafeFile(const std::string& fileName, char& StatusFlag, std::string& StatusText,
                  SAFEINFOARRAY& accounts, bool sort);
void WriteSafeFile(const std::string& fileName, const SAFEINFOARRAY& accounts);

// The same reads and writes with a typed result, for the program's own use. The readers
// never raise: an input/output error is Unreadable with its message. The writers never
// show anything: a failure, an unopenable target included, is in the result.
TReadResult ReadSafesFileResult(const std::string& fileName, QUILLMARKSARRAY& safes);
TReadResult ReadSafeFileResult(const std::string& fileName, SAFEINFOARRAY& accounts, bool sort);
TWriteResult EncryptToFileResult(const std::string& text, const std::string& fileName,
                                 const std::string& passphrase);
TWriteResult WriteSafesFileResult(const std::string& fileName, const QUILLMARKSARRAY& safes);
TWriteResult WriteSafeFileResult(const std::string& fileName, const SAFEINFOARRAY& accounts);
// Deletes a data file (a destroyed safe's), after the before-replace hook; a file that
// does not exist is no failure.
TWriteResult RemoveDataFile(const std::string& fileName);
