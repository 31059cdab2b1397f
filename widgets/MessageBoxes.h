#pragma once

#include <QString>
#include <functional>

// Message boxes of the three kinds the program uses. The text is kept exactly
// (line feeds and carriage returns included) for whoever answers the box; the
// shown box drops the carriage returns.
enum class TMsgKind { Error, Information, Confirmation };
enum class TMsgAnswer { Ok, Yes, No };

// Answers boxes instead of showing them (tests); returns the previous responder.
// Without one, a real QMessageBox is shown modally.
using TMsgResponder = std::function<TMsgAnswer(TMsgKind kind, const QString& text)>;
TMsgResponder SetMessageResponder(TMsgResponder responder);

void ShowErrorBox(const QString& text);        // error icon, OK
void ShowInformationBox(const QString& text);  // information icon, OK
bool ConfirmBox(const QString& text);          // question icon, Yes/No; true only for Yes
