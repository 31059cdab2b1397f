#pragma once

#include <QString>

// Puts text on the clipboard as plain text, marked for clipboard managers as a
// secret they should not keep (x-kde-passwordManagerHint = secret).
void CopySecretToClipboard(const QString& text);

// From now on, whatever a widget of this program puts on the primary selection (the one a
// middle click pastes anywhere: a selection in a field that shows a password, in the
// remarks, in the report) is taken off again at once, before another program can ask for
// it, so no password reaches it.
void KeepTextOffPrimarySelection();
