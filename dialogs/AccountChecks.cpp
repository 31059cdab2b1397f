#include "dialogs/AccountChecks.h"

#include <array>

#include "state/QuillmarkUtilsU.h"

namespace {

struct TNamedField {
  const QString* text;
  const char* name;  // as the messages name the field
  bool secret;
};

std::array<TNamedField, 5> NamedFields(const TAccountFields& f) {
  return {{{&f.Account, "the account name", false},
           {&f.UserId, "the user id", false},
           {&f.Password, "the password", true},
           {&f.URL, "the URL", false},
           {&f.Remarks, "remarks", false}}};
}

std::optional<QString> FirstReservedCharacterError(const TNamedField& field) {
  const QString name = QString::fromLatin1(field.name);
  const TReservedCharacter found = FindReservedCharacter(*field.text);
  switch (found.kind) {
    case TReservedKind::None:
      return std::nullopt;
    case TReservedKind::Bar:
      return QStringLiteral("Sorry, no '|' character is allowed in %1!").arg(name);
    case TReservedKind::Control:
      return QStringLiteral("Sorry, no control character (tab, line break, ...) is allowed in %1!")
          .arg(name);
    case TReservedKind::NotAnsi:
      // A password's character is not repeated on the screen.
      if (field.secret) {
        return QStringLiteral("Sorry, %1 holds a character that a safe cannot store!").arg(name);
      }
      return QStringLiteral("Sorry, the character '%1' in %2 cannot be stored in a safe!")
          .arg(found.character, name);
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> FirstAccountFieldError(const TAccountFields& fields) {
  if (fields.Password.isEmpty()) return QStringLiteral("A password is required for each account!");
  if (!fields.Account.isEmpty() && fields.Account.front().unicode() >= '0' &&
      fields.Account.front().unicode() <= '9') {
    return QStringLiteral("Sorry, an account name may NOT start with a number!");
  }
  for (const TNamedField& field : NamedFields(fields)) {
    if (field.text->contains(QLatin1Char('~'))) {
      return QStringLiteral("Sorry, no '~' character is allowed in %1!")
          .arg(QString::fromLatin1(field.name));
    }
  }
  // The safe file keeps account names trimmed and drops a line whose name is then empty.
  if (TrimText(fields.Account).isEmpty()) {
    return QStringLiteral("Sorry, an account name is required!");
  }
  for (const TNamedField& field : NamedFields(fields)) {
    if (auto message = FirstReservedCharacterError(field)) return message;
  }
  return std::nullopt;
}
