// create: a new, empty safe in the directory, with the safe dialog's rules and the
// window's way of naming its file.

#include "cli/CreateCommand.h"

#include <QDate>
#include <iostream>

#include "cli/FieldProblems.h"
#include "cli/Naming.h"
#include "cli/SecretInput.h"
#include "cli/TerminalText.h"
#include "cli/WorkingFolder.h"
#include "crypto/Wipe.h"
#include "platform/AnsiText.h"
#include "state/SafeEntry.h"
#include "state/SecretWipe.h"
#include "state/StoredText.h"
#include "storage/DataFileNames.h"

namespace {

// Names the fields as the command line does, for the messages of SafeProblemText and of the length
// check.
std::string FieldName(TSafeField field) {
  switch (field) {
    case TSafeField::SafeName:
      return "SAFE";
    case TSafeField::SafeOwner:
      return "--owner";
    case TSafeField::SafePassword:
      return "The password";
  }
  return {};
}

void CheckCreateArguments(const TArguments& arguments) {
  // Only the option's presence is asked for, so --owner "" passes and gives a safe without an
  // owner.
  if (!arguments.Has("owner")) throw UsageError("create needs --owner NAME");
}

// The safe's fields with the passwords wiped when it goes.
struct TTypedSafe {
  TSafeFields fields;
  // A destructor also runs when a refusal is thrown, so RunCreate needs no wiping of its own for
  // these two texts.
  ~TTypedSafe() {
    WipeText(fields.Password1);
    WipeText(fields.Password2);
  }
};

// Does not return. It adds the full stop, so reasons are passed without one, and it may be used
// only before WriteSafes, or its last sentence would be untrue.
void Refuse(const std::string& reason) {
  throw Failure(reason + ". Nothing was written.");
}

// What the safe dialog refuses, a text longer than its field takes, and (since the command
// line names safes by name) a name that is empty or that a safe already has.
void RefuseBadSafe(const TSafeFields& fields, const QUILLMARKSARRAY& safes) {
  if (const auto problem = FirstSafeProblem(fields)) Refuse(SafeProblemText(*problem, FieldName));
  for (const TSafeField field :
       {TSafeField::SafeName, TSafeField::SafeOwner, TSafeField::SafePassword}) {
    const QString& text = field == TSafeField::SafeName    ? fields.SafeName
                          : field == TSafeField::SafeOwner ? fields.SafeOwner
                                                           : fields.Password1;
    const int limit = SafeFieldLength(field);
    // A text of exactly the limit passes: a name of 40 characters is taken, one of 41 refused.
    // Only Password1 is measured, as the second is its repetition.
    if (text.size() > limit) {
      Refuse(FieldName(field) + " is longer than " + std::to_string(limit) +
             " characters, which the directory keeps");
    }
  }
  const std::string nameAnsi = QStringToAnsi(fields.SafeName);
  // A name of blanks alone trims to nothing and counts as empty.
  if (TrimText(nameAnsi).empty()) Refuse("SAFE is empty");
  for (const SAFEENTRY& safe : safes) {
    if (SameName(safe.SafeName, nameAnsi)) {
      Refuse("A safe named " + ShownText(TrimText(safe.SafeName)) + " exists already");
    }
  }
}

QString TypedPassword(const std::string& prompt) {
  std::optional<std::string> typed = ReadSecretLine(prompt);
  if (!typed) throw Failure("The password was not given twice. Nothing was written.");
  QString text = TextFromTerminal(*typed, "The password");
  // The bytes as typed are wiped once converted; the returned text is the caller's to wipe, which
  // TTypedSafe does.
  WipeString(*typed);
  return text;
}

int RunCreate(TCliContext& context, const TArguments& arguments) {
  TTypedSafe typed;
  typed.fields.SafeName = TextFromTerminal(arguments.positional[0], "SAFE");
  // CheckCreateArguments has already refused a command line without --owner, so there is a value
  // to dereference.
  typed.fields.SafeOwner = TextFromTerminal(*arguments.Value("owner"), "--owner");
  // The names are checked before any password is asked, with one that breaks no rule.
  const QString fine = QStringLiteral("X");
  // The same text stands for both passwords, so they agree and this first pass judges the names.
  const TSafeFields named{typed.fields.SafeName, typed.fields.SafeOwner, fine, fine};

  // Held until the function returns, so the claim covers the reading, the prompts and the writing.
  const std::unique_ptr<TDataFolder> folder = ClaimForWriting(context);
  QUILLMARKSARRAY safes;
  const TReadResult read = folder->ReadSafes(safes);
  // The whole directory is written back below, so going on after a partial read would drop the
  // entries that could not be read.
  if (read.LostSomething()) {
    WipeSafes(safes);
    throw Failure("Cannot read " + std::string(SafesFileName) + ": " + read.message +
                  " Nothing was written.");
  }
  // From here on an exception passes through the catch block, which wipes the entries read and
  // throws it on.
  try {
    RefuseBadSafe(named, safes);
    const std::string shownName = ShownText(TrimText(QStringToAnsi(typed.fields.SafeName)));
    typed.fields.Password1 = TypedPassword("Password for the new safe " + shownName + ": ");
    typed.fields.Password2 = TypedPassword("Password for the new safe " + shownName + " again: ");
    // Checked again in full, now with the real passwords; this is where two that differ are
    // refused.
    RefuseBadSafe(typed.fields, safes);

    // The file name is chosen before emplace_back adds the new entry, so the list holds only the
    // existing safes at that point.
    const std::string fileName = NewSafeFileName(safes);
    StoreSafeFields(typed.fields, fileName, QDate::currentDate(), safes.emplace_back());
    // Only the directory is written here; the safe's own file is made with its first account. If
    // writing fails, the new entry exists in memory alone and is wiped.
    const TSafesWrite written = folder->WriteSafes(safes);
    if (!written.ok) throw Failure(written.message + " No safe was created.");
    TellMergeNotice(written.notice);
    // Goes to standard error, like the prompts' results, leaving standard output empty.
    std::cerr << "Created safe " << shownName << " (file " << fileName << ").\n";
  } catch (...) {
    WipeSafes(safes);
    throw;
  }
  WipeSafes(safes);
  return kExitSuccess;
}

}  // namespace

// Exactly one argument is allowed, which is what lets RunCreate read positional[0] without a
// check.
TCommand CreateCommand() {
  return {"create",
          "SAFE --owner NAME",
          "Adds a new, empty safe to the directory, dated today, with a new file name as the "
          "window gives one. Its password is asked twice (without echo on a terminal; else "
          "the first two lines of standard input) and kept as the safe dialog keeps it: "
          "'a' to 'z' upper-cased, so it opens typed in any case. Refuses, writing nothing, "
          "what the safe dialog refuses (different passwords, none, a '|', a control "
          "character, a character outside Windows-1252, a password that starts or ends with "
          "a blank), a text longer than the directory keeps (name 40, owner 20, password "
          "15), and a name that is empty or that a safe already has. Refused while a "
          "Quillmark runs in the data folder.",
          1,
          1,
          {{"owner", "NAME", "The safe's owner (required; \"\" for none)."}},
          false,
          RunCreate,
          CheckCreateArguments};
}
