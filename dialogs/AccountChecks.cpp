#include "dialogs/AccountChecks.h"

#include "state/StoredText.h"

namespace {

// As the messages name the field.
QString FieldName(TAccountField field) {
  switch (field) {
    case TAccountField::Account:
      return QStringLiteral("the account name");
    case TAccountField::UserId:
      return QStringLiteral("the user id");
    case TAccountField::Password:
      return QStringLiteral("the password");
    case TAccountField::URL:
      return QStringLiteral("the URL");
    case TAccountField::Remarks:
      return QStringLiteral("remarks");
  }
  return {};
}

QString Message(const TAccountProblem& problem) {
  const QString field = FieldName(problem.field);
  switch (problem.rule) {
    case TAccountRule::PasswordRequired:
      return QStringLiteral("A password is required for each account!");
    case TAccountRule::NoLeadingDigit:
      return QStringLiteral("Sorry, an account name may NOT start with a number!");
    case TAccountRule::NoTilde:
      return QStringLiteral("Sorry, no '~' character is allowed in %1!").arg(field);
    case TAccountRule::NameRequired:
      return QStringLiteral("Sorry, an account name is required!");
    case TAccountRule::NoBar:
      return QStringLiteral("Sorry, no '|' character is allowed in %1!").arg(field);
    case TAccountRule::NoControl:
      return QStringLiteral("Sorry, no control character (tab, line break, ...) is allowed in %1!")
          .arg(field);
    case TAccountRule::OnlyAnsi:
      // A password's character is not repeated on the screen.
      if (problem.field == TAccountField::Password) {
        return QStringLiteral("Sorry, %1 holds a character that a safe cannot store!").arg(field);
      }
      return QStringLiteral("Sorry, the character '%1' in %2 cannot be stored in a safe!")
          .arg(CharacterForMessage(problem.character), field);
  }
  return {};
}

}  // namespace

std::optional<QString> FirstAccountFieldError(const TAccountFields& fields) {
  if (const std::optional<TAccountProblem> problem = FirstAccountProblem(fields)) {
    return Message(*problem);
  }
  return std::nullopt;
}
