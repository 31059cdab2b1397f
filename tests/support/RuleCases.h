#pragma once

// The one table of texts that the account dialog and quillmark-cli import must both
// refuse or both store, and the typed safe passwords that the password dialog and
// quillmark-cli must both take or both turn away. Each face's tests run the same rows.

#include <QString>

#include "state/AccountRules.h"

struct TAccountRuleCase {
  TAccountField field;
  const char16_t* text;  // put into that field; the others hold ValidAccount()'s texts
  bool refused;
};

// Texts that are stored whatever one field holds.
inline TAccountFields ValidAccount() {
  return {QStringLiteral("Bank"), QStringLiteral("ann"), QStringLiteral("pw"), QString(),
          QString()};
}

// The account with one field replaced by the row's text.
inline TAccountFields WithCase(const TAccountRuleCase& c) {
  TAccountFields fields = ValidAccount();
  const QString text = QString::fromUtf16(c.text);
  switch (c.field) {
    case TAccountField::Account:
      fields.Account = text;
      break;
    case TAccountField::UserId:
      fields.UserId = text;
      break;
    case TAccountField::Password:
      fields.Password = text;
      break;
    case TAccountField::URL:
      fields.URL = text;
      break;
    case TAccountField::Remarks:
      fields.Remarks = text;
      break;
  }
  return fields;
}

inline constexpr TAccountRuleCase kAccountRuleCases[] = {
    {TAccountField::Account, u"Bank", false},
    {TAccountField::Account, u"1&1 Mail", true},  // a leading digit
    {TAccountField::Account, u"0", true},
    {TAccountField::Account, u" 7eleven", false},  // only the first character as given
    {TAccountField::Account, u"Bank 7", false},
    {TAccountField::Account, u"", true},  // no name
    {TAccountField::Account, u"   ", true},
    {TAccountField::Account, u"\u00a0Bank\u00a0", false},  // a no-break space is no blank
    {TAccountField::Account, u"Ba~nk", true},
    {TAccountField::Account, u"A|B", true},
    {TAccountField::Account, u"Caf\u00e9 \u20ac \u00ff", false},
    {TAccountField::Account, u"\u03a9mega", true},
    {TAccountField::Account, u"Bank\u007f", true},  // DEL
    {TAccountField::Account, u"Bank\u0085", true},  // a C1 control
    {TAccountField::Account, u"Bank\u0081", true},  // a C1 control that has a byte
    {TAccountField::Account, u"Bank\tTwo", true},
    {TAccountField::Account, u"Bank\u202e", true},  // right-to-left override
    {TAccountField::Account, u"\U0001F600", true},
    {TAccountField::UserId, u"", false},
    {TAccountField::UserId, u"ann.lee@mail.example", false},
    {TAccountField::UserId, u"a~", true},
    {TAccountField::UserId, u"a|b", true},
    {TAccountField::UserId, u"a\u0001b", true},
    {TAccountField::UserId, u"\u00e9l\u00e8ve", false},
    {TAccountField::UserId, u"\u0436", true},
    {TAccountField::Password, u"", true},      // a password is required
    {TAccountField::Password, u"   ", false},  // blanks are a password
    {TAccountField::Password, u"s3cr\u00e9t\u20ac{}!", false},
    {TAccountField::Password, u"pw\u00a0", false},
    {TAccountField::Password, u"p~w", true},
    {TAccountField::Password, u"p|w", true},
    {TAccountField::Password, u"pw\u007f", true},
    {TAccountField::Password, u"p\u0436", true},
    {TAccountField::Password, u"\u0009pw", true},
    {TAccountField::URL, u"https://x.example/?a=1&b=2#c", false},
    {TAccountField::URL, u"a~b", true},
    {TAccountField::URL, u"a|b", true},
    {TAccountField::URL, u"x\u2713", true},
    {TAccountField::URL, u"a\nb", true},
    {TAccountField::Remarks, u"  indented, kept", false},
    {TAccountField::Remarks, u"\u00ab quoted \u00bb", false},
    {TAccountField::Remarks, u"one\ntwo", true},
    {TAccountField::Remarks, u"one\r\ntwo", true},
    {TAccountField::Remarks, u"~", true},
    {TAccountField::Remarks, u"|", true},
    {TAccountField::Remarks, u"end\u001b[31m", true},  // an escape sequence
    {TAccountField::Remarks, u"\U0001F512", true},
};

// A safe whose stored password has the full 15 characters.
inline constexpr const char* kLongSafePassword = "ABCDEFGHIJKLMNO";

struct TSafePasswordCase {
  const char* typed;
  bool opens;
};

inline constexpr TSafePasswordCase kSafePasswordCases[] = {
    {"abcdefghijklmno", true},      {"ABCDEFGHIJKLMNO", true},
    {"abcdefghijklmnopqrst", true},  // only the first 15 characters count
    {"ABCDEFGHIJKLMNOx", true},     {"abcdefghijklmn", false},
    {"xbcdefghijklmno", false},     {" abcdefghijklmno", false},  // a blank counts as typed
};

// Safe passwords typed twice alike, and how the directory stores them (Windows-1252 bytes,
// padded to 15 on reading), or nullptr when the safe is refused. The safe dialog and
// quillmark-cli create both run these rows.
struct TStoredSafePasswordCase {
  const char16_t* typed;
  const char* stored;
};

inline constexpr TStoredSafePasswordCase kStoredSafePasswordCases[] = {
    {u"secret1", "SECRET1"},
    {u"SeCrEt", "SECRET"},
    {u"stra\u00dfe",
     "STRA\xdf"
     "E"},  // only 'a' to 'z' change case
    {u"\u00e9t\u00e9", "\xe9T\xe9"},
    {u"\u20ac 5", "\x80 5"},
    {u"abcdefghijklmno", "ABCDEFGHIJKLMNO"},
    {u"", nullptr},     // a password is required
    {u" pw", nullptr},  // the directory is read trimmed: it could never be typed again
    {u"pw ", nullptr},
    {u"   ", nullptr},
    {u"p|w", nullptr},
    {u"p\u0416", nullptr},
};
