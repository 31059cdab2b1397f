/*
 * Holds the hint about another container passphrase and appends it to a message only when the
 * caller's flag says that one was met; otherwise the message comes back unchanged.
 */
#include "cli/PassphraseHint.h"

std::string OtherPassphraseHint() {
  return "A file that does not decrypt may be under another container passphrase. Give that "
         "one in the environment variable QUILLMARK_PASSPHRASE, or keep it in the desktop's "
         "keyring: "
         "secret-tool store --label='Quillmark container passphrase' application quillmark "
         "type container-passphrase. 'quillmark-cli rekey' changes the passphrase of every "
         "file.";
}

std::string WithPassphraseHint(const std::string& message, bool otherPassphrase) {
  if (!otherPassphrase) return message;
  return message + "\n" + OtherPassphraseHint();
}
