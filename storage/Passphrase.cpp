// The container passphrase: a setting that comes from the environment or the default, or
// is set by the program, and is never left where another program could find it.

#include <cstdlib>
#include <cstring>
#include <string>

#include "crypto/Wipe.h"
#include "storage/ContainerText.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

constexpr const char* kVariable = "QUILLMARK_PASSPHRASE";
constexpr const char* kDefault = "QUILLMARK SAFE FILES";

struct TPassphraseSetting {
  TPassphraseSetting() {
    char* setting = std::getenv(kVariable);
    fromEnvironment = setting != nullptr && *setting != '\0';
    value = fromEnvironment ? setting : kDefault;
    if (setting != nullptr) {
      // The environment's own copy is overwritten too, so that the value does not stay
      // in this process's memory (or in /proc/<pid>/environ) after it has been taken.
      WipeBytes(setting, 0, std::strlen(setting));
      unsetenv(kVariable);
    }
  }
  ~TPassphraseSetting() { WipeString(value); }
  TPassphraseSetting(const TPassphraseSetting&) = delete;
  TPassphraseSetting& operator=(const TPassphraseSetting&) = delete;

  std::string value;
  bool fromEnvironment = false;
};

// Made, and the environment read, at the first use.
TPassphraseSetting& Setting() {
  static TPassphraseSetting setting;
  return setting;
}

}  // namespace

std::string ContainerPassphrase() {
  return Setting().value;
}

const std::string& qmk_storage::PassphraseInUse() {
  return Setting().value;
}

void SetContainerPassphrase(const std::string& passphrase) {
  TPassphraseSetting& setting = Setting();
  WipeString(setting.value);
  setting.value = passphrase.empty() ? kDefault : passphrase;
  setting.fromEnvironment = false;
}

bool ContainerPassphraseFromEnvironment() {
  return Setting().fromEnvironment;
}
