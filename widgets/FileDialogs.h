#pragma once

// The save dialog that the program asks for a file name with. Tests answer it instead of
// showing it, as they answer message boxes.

#include <QString>
#include <functional>

// Answers save dialogs (tests): given the caption and the proposed path, the chosen path,
// or an empty text for a cancel. Returns the previous responder; without one, a real
// dialog is shown modally.
using TSaveNameResponder = std::function<QString(const QString& caption, const QString& proposed)>;
TSaveNameResponder SetSaveNameResponder(TSaveNameResponder responder);

// Asks for the name of a file to save, proposing proposed (a full path) and listing the
// files filter names ("PDF files (*.pdf)"). Returns the chosen path, with suffix added
// when the name has none, or an empty text when the user (or a lock) cancelled.
QString AskSaveFileName(const QString& caption, const QString& proposed, const QString& filter,
                        const QString& suffix);
