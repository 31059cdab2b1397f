#include "state/AccountRules.h"

#include <array>
#include <utility>

#include "state/SafePassword.h"
#include "state/StoredText.h"
#include "storage/Format.h"

namespace {

using TAccountTexts = std::array<std::pair<TAccountField, const QString*>, 5>;

TAccountTexts AccountTexts(const TAccountFields& f) {
  return {{{TAccountField::Account, &f.Account},
           {TAccountField::UserId, &f.UserId},
           {TAccountField::Password, &f.Password},
           {TAccountField::URL, &f.URL},
           {TAccountField::Remarks, &f.Remarks}}};
}

// The character rules after the separator, in the order they are told.
constexpr std::array<std::pair<TRefusal, TAccountRule>, 3> kAccountCharacterRules = {
    {{TRefusal::Bar, TAccountRule::NoBar},
     {TRefusal::Control, TAccountRule::NoControl},
     {TRefusal::NotAnsi, TAccountRule::OnlyAnsi}}};

constexpr std::array<std::pair<TRefusal, TSafeRule>, 3> kSafeCharacterRules = {
    {{TRefusal::Bar, TSafeRule::NoBar},
     {TRefusal::Control, TSafeRule::NoControl},
     {TRefusal::NotAnsi, TSafeRule::OnlyAnsi}}};

bool StartsWithDigit(const QString& text) {
  return !text.isEmpty() && text.front() >= QLatin1Char('0') && text.front() <= QLatin1Char('9');
}

}  // namespace

std::vector<TAccountProblem> AccountProblems(const TAccountFields& fields) {
  std::vector<TAccountProblem> problems;
  if (fields.Password.isEmpty()) {
    problems.push_back({TAccountRule::PasswordRequired, TAccountField::Password, {}});
  }
  if (StartsWithDigit(fields.Account)) {
    problems.push_back({TAccountRule::NoLeadingDigit, TAccountField::Account, {}});
  }
  const TAccountTexts texts = AccountTexts(fields);
  for (const auto& [field, text] : texts) {
    if (auto found = FirstRefused(*text, TRefusal::Tilde)) {
      problems.push_back({TAccountRule::NoTilde, field, *found});
    }
  }
  if (TrimText(fields.Account).isEmpty()) {
    problems.push_back({TAccountRule::NameRequired, TAccountField::Account, {}});
  }
  for (const auto& [field, text] : texts) {
    for (const auto& [refusal, rule] : kAccountCharacterRules) {
      if (auto found = FirstRefused(*text, refusal)) problems.push_back({rule, field, *found});
    }
  }
  return problems;
}

std::optional<TAccountProblem> FirstAccountProblem(const TAccountFields& fields) {
  std::vector<TAccountProblem> problems = AccountProblems(fields);
  if (problems.empty()) return std::nullopt;
  return std::move(problems.front());
}

QString StoredForm(TAccountField field, const QString& text) {
  return field == TAccountField::Remarks ? text : TrimText(text);
}

std::optional<qsizetype> StoredLengthLimit(TAccountField field) {
  switch (field) {
    case TAccountField::Account:
      return qmk_storage::kAccountNameLength;
    case TAccountField::Remarks:
      return qmk_storage::kRemarksLength;
    case TAccountField::UserId:
    case TAccountField::Password:
    case TAccountField::URL:
      break;
  }
  return std::nullopt;
}

int TypedLengthLimit(TAccountField field) {
  switch (field) {
    case TAccountField::Account:
      return static_cast<int>(qmk_storage::kAccountNameLength);
    case TAccountField::UserId:
    case TAccountField::Password:
      return 50;
    case TAccountField::URL:
      return 100;
    case TAccountField::Remarks:
      return static_cast<int>(qmk_storage::kRemarksLength);
  }
  return 0;
}

bool MayStandInPassword(char32_t character) {
  if (qmk_storage::IsTrimmedCode(character)) return false;
  const QString text = QString::fromUcs4(&character, 1);
  for (const TRefusal refusal :
       {TRefusal::Tilde, TRefusal::Bar, TRefusal::Control, TRefusal::NotAnsi}) {
    if (FirstRefused(text, refusal)) return false;
  }
  return true;
}

std::optional<TSafeProblem> FirstSafeProblem(const TSafeFields& fields) {
  if (fields.Password1.isEmpty()) {
    return TSafeProblem{TSafeRule::PasswordRequired, TSafeField::SafePassword, {}};
  }
  if (UpperCaseText(fields.Password1) != UpperCaseText(fields.Password2)) {
    return TSafeProblem{TSafeRule::PasswordsDiffer, TSafeField::SafePassword, {}};
  }
  // The second password equals the first but for the case of 'a' to 'z', so checking the
  // first one covers both.
  const std::array<std::pair<TSafeField, const QString*>, 3> texts = {
      {{TSafeField::SafeName, &fields.SafeName},
       {TSafeField::SafeOwner, &fields.SafeOwner},
       {TSafeField::SafePassword, &fields.Password1}}};
  for (const auto& [field, text] : texts) {
    for (const auto& [refusal, rule] : kSafeCharacterRules) {
      if (auto found = FirstRefused(*text, refusal)) return TSafeProblem{rule, field, *found};
    }
  }
  const QString kept = SafePasswordAsTyped(fields.Password1);
  if (TrimText(kept) != kept) {
    return TSafeProblem{TSafeRule::NoEdgeBlank, TSafeField::SafePassword, {}};
  }
  return std::nullopt;
}

int SafeFieldLength(TSafeField field) {
  switch (field) {
    case TSafeField::SafeName:
      return static_cast<int>(qmk_storage::kSafeNameLength);
    case TSafeField::SafeOwner:
      return static_cast<int>(qmk_storage::kSafeOwnerLength);
    case TSafeField::SafePassword:
      return static_cast<int>(qmk_storage::kSafePasswordLength);
  }
  return 0;
}
