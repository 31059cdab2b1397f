// Moving every file to a container passphrase of the user's own.

#include "cli/RekeyCommand.h"

#include <iostream>
#include <optional>

#include "cli/PassphraseHint.h"
#include "cli/SecretInput.h"
#include "cli/TerminalText.h"
#include "cli/WorkingFolder.h"
#include "crypto/Wipe.h"
#include "state/ContainerKey.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

// A text wiped when it goes.
struct TWipedText {
  std::string text;
  ~TWipedText() { WipeString(text); }
};

void AskNewPassphrase(TWipedText& passphrase) {
  std::optional<std::string> first = ReadSecretLine("New container passphrase: ");
  std::optional<std::string> second =
      first ? ReadSecretLine("Repeat the new container passphrase: ") : std::nullopt;
  const bool same = first && second && *first == *second;
  const bool given = first && second;
  if (first) passphrase.text = *first;
  if (first) WipeString(*first);
  if (second) WipeString(*second);
  if (!given) throw Failure("The new passphrase was not given twice; nothing was changed.");
  if (!same) throw Failure("The two passphrases differ; nothing was changed.");
  if (passphrase.text.empty())
    throw Failure("An empty passphrase is not taken; nothing was changed.");
}

// Known before a file moves: afterwards only the keyring would know the new passphrase.
void RefuseAKeyringThatCannotStore(bool storeInKeyring) {
  QString error;
  if (!storeInKeyring || KeyringCanStore(error)) return;
  throw Failure("The keyring cannot take the new passphrase: " + error.toStdString() +
                ". Nothing was changed. Unlock the keyring or make it reachable, or run rekey "
                "without --store-in-keyring and give Quillmark the new passphrase by the "
                "environment variable QUILLMARK_PASSPHRASE.");
}

int RunRekey(TCliContext& context, const TArguments& arguments) {
  const std::unique_ptr<TDataFolder> folder = ClaimForWriting(context, TUnfinishedRekey::Finish);
  const bool storeInKeyring = arguments.Has("store-in-keyring");
  RefuseAKeyringThatCannotStore(storeInKeyring);
  if (RekeyUnfinished(context.dataFolder)) {
    std::cerr << "Finishing the unfinished change of the container passphrase.\n";
  }
  TWipedText passphrase;
  AskNewPassphrase(passphrase);

  const TRekeyResult result = folder->Rekey(passphrase.text, [&](QString& error) {
    return !storeInKeyring || StoreKeyringPassphrase(passphrase.text, error);
  });
  if (!result.ok) {
    throw Failure(WithPassphraseHint(result.message.toStdString(), result.otherPassphrase));
  }
  std::cerr << Counted(static_cast<std::size_t>(result.filesMoved), "file")
            << " moved to the new container passphrase.\n";
  if (!result.markedBackups.isEmpty()) {
    std::cerr << "These backups could not be moved and are marked as kept under an old "
                 "passphrase: "
              << ShownText(result.markedBackups.join(QStringLiteral(", ")).toStdString()) << ".\n";
  }
  if (storeInKeyring) {
    std::cerr << "The new passphrase is stored in the desktop's keyring.\n";
  } else if (context.passphraseSource == TPassphraseSource::Keyring) {
    std::cerr << "The keyring still holds the old passphrase: run rekey again with "
                 "--store-in-keyring, or Quillmark cannot read the files.\n";
  } else {
    std::cerr << "Quillmark reads the files only with the new passphrase: set "
                 "QUILLMARK_PASSPHRASE, or run rekey again with --store-in-keyring.\n";
  }
  return kExitSuccess;
}

}  // namespace

TCommand RekeyCommand() {
  return {"rekey",
          "[--store-in-keyring]",
          "Asks for a new container passphrase twice (two lines from standard input when it "
          "is not a terminal) and re-encrypts every data file and every backup under it, each "
          "file's text and mode unchanged. It can be killed at any moment without loss: run again "
          "with the same passphrases, it finishes what was begun. One that fails before it "
          "replaces a file changes nothing. A backup it cannot move (one it may not read, or "
          "under neither passphrase) gets \".old-passphrase\" added to its name. Refused while "
          "a Quillmark runs in the data folder.",
          0,
          0,
          {{"store-in-keyring", "",
            "Stores the new passphrase in the desktop's keyring (Secret Service), where "
            "Quillmark looks for it. Refused before anything is changed when the keyring "
            "cannot be reached or is locked."}},
          false,
          RunRekey};
}
