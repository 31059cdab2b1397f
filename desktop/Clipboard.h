#pragma once

#include <QString>

// Puts text on the clipboard as plain text, marked for clipboard managers as a
// secret they should not keep (x-kde-passwordManagerHint = secret).
void CopySecretToClipboard(const QString& text);
