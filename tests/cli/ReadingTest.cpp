// list, show and search on files made by the storage writers.

#include "CliTestSupport.h"
#include "tests/support/Secrets.h"

namespace {

class ReadingTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
  }
};

TEST_F(ReadingTest, ListShowsNameOwnerAndDateWithoutPadding) {
  const TCliResult result = Run({"list"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out,
            "Personal\tAlice\t2021-03-07\nWork\tAlice\t2022-12-01\nHome\tBob\t2020-02-02\n"
            "HOME\tCarol\t2020-03-03\n");
}

TEST_F(ReadingTest, ShowListsAccountsAndShowsOneAccountInUtf8) {
  EXPECT_EQ(Run({"show", " personal "}, "secret1\n").out, "Mail\nBank\nCaf\u00e9\n");
  EXPECT_EQ(Run({"show", "Personal", "--sorted"}, "secret1\n").out, "Bank\nCaf\u00e9\nMail\n");
  const TCliResult one = Run({"show", "Personal", "CAF\u00c9"}, "secret1\n");
  EXPECT_EQ(one.exitCode, 0) << one.err;
  EXPECT_SECRET_EQ(
      one.out,
      "Account: Caf\u00e9\nUser id: bob\nPassword: PROTECTED\nURL: http://cafe.example\n"
      "Remarks: the caf\u00e9\nModified: 2022-04-03\n");
  EXPECT_NE(Run({"show", "Personal", "caf\u00e9", "--show-password"}, "secret1\n")
                .out.find("Password: \u20acuro\n"),
            std::string::npos);
}

TEST_F(ReadingTest, WrongOrMissingPasswordFailsWithNothingShown) {
  int tried = 0;
  for (const std::string input : {"secret2\n", "SECRET1 \n", "", "s\u00e9cret1\n"}) {
    ++tried;  // failures name the try, never the password typed
    const TCliResult result = Run({"show", "Personal"}, input);
    EXPECT_EQ(result.exitCode, 1) << "try " << tried;
    EXPECT_SECRET_EQ(result.out, "") << "try " << tried;
  }
  EXPECT_NE(Run({"show", "Personal"}, "secret2\n").err.find("Wrong password."), std::string::npos);
  // Upper-casing as the password dialog does it: a to z only.
  EXPECT_EQ(Run({"show", "Personal"}, "SeCrEt1\r\n").exitCode, 0);
}

TEST_F(ReadingTest, NamesThatMatchNoneOrMoreThanOneListTheCandidates) {
  const TCliResult none = Run({"show", "Nope"}, "secret1\n");
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_SECRET_EQ(none.out, "");
  for (const char* name : {"Personal", "Work", "Home", "HOME"}) {
    EXPECT_NE(none.err.find(std::string("\n  ") + name), std::string::npos) << name;
  }
  const TCliResult twice = Run({"show", "home"}, "HOME1\n");
  EXPECT_EQ(twice.exitCode, 1);
  EXPECT_NE(twice.err.find("more than one safe:\n  Home\n  HOME"), std::string::npos) << twice.err;
  const TCliResult noAccount = Run({"show", "Personal", "Shop"}, "secret1\n");
  EXPECT_EQ(noAccount.exitCode, 1);
  EXPECT_NE(noAccount.err.find("\n  Mail\n  Bank\n  Caf\u00e9"), std::string::npos)
      << noAccount.err;
  const TCliResult notAnsi = Run({"show", "Personal \u2603"}, "secret1\n");
  EXPECT_EQ(notAnsi.exitCode, 1);
  EXPECT_NE(notAnsi.err.find("The safe name holds the character \u2603 (U+2603)"),
            std::string::npos);
}

TEST_F(ReadingTest, SearchLooksAtEveryFieldButThePassword) {
  const struct {
    const char* text;
    std::string out;
    int exitCode;
  } cases[] = {
      {"QUOTED", "Mail\n", 0},       // remarks
      {"alice", "Mail\nBank\n", 0},  // user ids
      {"example", "Mail\nCaf\u00e9\n", 0},
      {"CAF\u00c9", "Caf\u00e9\n", 0},
      {"\u00e9xample", "Mail\nCaf\u00e9\n", 0},  // accents do not count
      {"alice quoted", "Mail\n", 0},             // every word, each in any field
      {"alice b4nk", "", 1},
      {"b4nk", "", 1},  // a password only
      {"nowhere", "", 1},
  };
  int row = 0;
  for (const auto& c : cases) {
    ++row;  // failures name the row: one searches for a password
    const TCliResult result = Run({"search", "Personal", c.text}, "secret1\n");
    EXPECT_SECRET_EQ(result.out, c.out) << "row " << row;
    EXPECT_EQ(result.exitCode, c.exitCode) << "row " << row;
  }
}

}  // namespace
