// The rules that the dialogs and the command line share, where they meet the files: the
// lengths a file gives back whole and the characters a password keeps.

#include "state/AccountRules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "platform/AnsiText.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/support/Secrets.h"

namespace {

// A text at a field's stored limit comes back whole from a safe file; one character more
// does not.
TEST(AccountRules, TheStoredLengthLimitsAreWhatASafeFileGivesBackWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string file = QDir(dir.path()).filePath(QStringLiteral("QMKAAAAA.DAT")).toStdString();
  for (const TAccountField field : {TAccountField::Account, TAccountField::Remarks}) {
    const qsizetype limit = StoredLengthLimit(field).value_or(0);
    ASSERT_GT(limit, 0);
    EXPECT_EQ(TypedLengthLimit(field), limit) << "the dialog's field takes what the file keeps";
    for (const qsizetype length : {limit, limit + 1}) {
      const std::string text(static_cast<std::size_t>(length), 'n');
      SAFEINFO account{"Name", "u", "p", "", 1, 2, 2024, ""};
      (field == TAccountField::Account ? account.Account : account.Remarks) = text;
      WriteSafeFile(file, {account});
      char flag = '1';
      std::string status;
      SAFEINFOARRAY read;
      ReadSafeFile(file, flag, status, read, false);
      ASSERT_EQ(flag, '0') << status;
      ASSERT_EQ(read.size(), 1u);
      const std::string& back = field == TAccountField::Account ? read[0].Account : read[0].Remarks;
      EXPECT_EQ(back == text, length == limit) << "length " << length;
    }
  }
  const std::string longText(300, 'x');
  for (const TAccountField field :
       {TAccountField::UserId, TAccountField::Password, TAccountField::URL}) {
    EXPECT_FALSE(StoredLengthLimit(field).has_value());
    SAFEINFO account{"Name", "u", "p", "", 1, 2, 2024, ""};
    (field == TAccountField::UserId     ? account.UserId
     : field == TAccountField::Password ? account.Password
                                        : account.URL) = longText;
    WriteSafeFile(file, {account});
    char flag = '1';
    std::string status;
    SAFEINFOARRAY read;
    ReadSafeFile(file, flag, status, read, false);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], account) << "a field without a limit comes back whole";
  }
}

TEST(AccountRules, StoredFormTrimsWhatTheFileTrimsAndKeepsTheRemarks) {
  const QString padded = QString::fromUtf16(u" \t\u00a0x y\u00a0\r\n");
  const QString trimmed = QString::fromUtf16(u"\u00a0x y\u00a0");
  for (const TAccountField field : {TAccountField::Account, TAccountField::UserId,
                                    TAccountField::Password, TAccountField::URL}) {
    EXPECT_SECRET_EQ(StoredForm(field, padded), trimmed) << static_cast<int>(field);
  }
  EXPECT_EQ(StoredForm(TAccountField::Remarks, padded), padded);
}

TEST(AccountRules, SafeFieldLengthsAreWhatTheDirectoryKeeps) {
  EXPECT_EQ(SafeFieldLength(TSafeField::SafeName),
            static_cast<int>(SAFEENTRY().SafeName.capacity()));
  EXPECT_EQ(SafeFieldLength(TSafeField::SafeOwner),
            static_cast<int>(SAFEENTRY().SafeOwner.capacity()));
  EXPECT_EQ(SafeFieldLength(TSafeField::SafePassword),
            static_cast<int>(SAFEENTRY().SafePassword.capacity()));
  EXPECT_EQ(SafeFieldLength(TSafeField::SafePassword), 15);
}

TEST(AccountRules, APasswordKeepsEveryCharacterThatMayStandInIt) {
  const struct {
    char32_t character;
    bool mayStand;
  } cases[] = {
      {U'a', true},       {U'Z', true},       {U'7', true},       {U'!', true},
      {U'{', true},       {U'\u00e9', true},  {U'\u20ac', true},  {U'\u00ff', true},
      {U'~', false},      {U'|', false},      {U' ', false},      {U'\t', false},
      {U'\u007f', false}, {U'\u0081', false}, {U'\u0436', false}, {U'\U0001F600', false},
      {U'\u00a0', true},  // not trimmed by the files, so kept at either end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MayStandInPassword(c.character), c.mayStand) << static_cast<uint32_t>(c.character);
  }
  // Over the whole Basic Multilingual Plane: a character that may stand is accepted by the
  // account rules at either end and in the middle of a password, and the stored form
  // keeps it; one that may not is refused or lost.
  for (char32_t code = 0; code < 0x10000; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const QString c = QString::fromUcs4(&code, 1);
    for (const QString& password :
         {c + QStringLiteral("pw"), QStringLiteral("p") + c + QStringLiteral("w"),
          QStringLiteral("pw") + c}) {
      const TAccountFields fields{QStringLiteral("Bank"), {}, password, {}, {}};
      const bool kept =
          !FirstAccountProblem(fields) && StoredForm(TAccountField::Password, password) == password;
      if (MayStandInPassword(code)) {
        ASSERT_TRUE(kept) << "U+" << std::hex << static_cast<uint32_t>(code);
      }
    }
    if (!MayStandInPassword(code)) {
      const TAccountFields fields{QStringLiteral("Bank"), {}, QStringLiteral("pw") + c, {}, {}};
      EXPECT_TRUE(FirstAccountProblem(fields) ||
                  StoredForm(TAccountField::Password, fields.Password) != fields.Password)
          << "U+" << std::hex << static_cast<uint32_t>(code);
    }
  }
}

}  // namespace
