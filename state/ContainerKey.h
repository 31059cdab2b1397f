#pragma once

// Where the container passphrase comes from: $QUILLMARK_PASSPHRASE, else the desktop's
// Secret Service item with the attributes application = quillmark and
// type = container-passphrase, else the built-in default. A Secret Service that is not
// there, or an item that is locked or missing, is no error: the default stays.

#include <QString>
#include <string>

enum class TPassphraseSource { Environment, Keyring, Default };

// Looks the passphrase up in that order and sets it for every container
// (SetContainerPassphrase). Says where it came from.
TPassphraseSource LoadContainerPassphrase();

// The Secret Service item's secret, when the service is there and the item is unlocked;
// false otherwise. The caller wipes passphrase.
bool ReadKeyringPassphrase(std::string& passphrase);

// Whether a passphrase could be stored now: the Secret Service answers and its default
// collection is there and unlocked. Stores nothing; false, with error saying why, when not.
bool KeyringCanStore(QString& error);

// Stores passphrase as the item's secret, replacing the item that is there. False, with
// error saying why, when there is no Secret Service or its default collection is locked.
bool StoreKeyringPassphrase(const std::string& passphrase, QString& error);
