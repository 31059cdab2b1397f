// Naming one of several accounts of the same name, alike in every command that takes an
// account: the ambiguity lists the candidates with their user ids and places; '#N' or the
// name with --user-id-is names exactly one.

#include "CliTestSupport.h"

namespace {

// Writes one safe whose accounts have colliding names, then runs show, edit and remove on it to
// see which account each way of naming picks. The list from Accounts() is both what goes into the
// file and what the results are compared with. The main test puts the file back before each run,
// so an edit or removal cannot disturb the next case.
class AccountChoiceTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    WriteSafesFile(DataPath("QMKSAFES.DAT"),
                   {MakeSafe("Personal", "Ann", "QMKAAAAA.DAT", "SECRET1", 7, 3, 2021)});
    WriteSafeFile(DataPath("QMKAAAAA.DAT"), Accounts());
  }

  static SAFEINFOARRAY Accounts() {
    return {MakeAccount("Sparkasse K\xf6ln", "anna", "pw1", "", 1, 1, 2024, "first"),
            MakeAccount("Mail", "ann", "pw2", "", 1, 1, 2024, "second"),
            MakeAccount("sparkasse k\xf6ln", "bernd", "pw3", "", 1, 1, 2024, "third"),
            MakeAccount("Sparkasse K\xf6ln", "", "pw4", "", 1, 1, 2024, "fourth"),
            MakeAccount("#2", "x", "pw5", "", 1, 1, 2024, "fifth")};
  }
};

// How each command shows which account it took: the remarks of the one it shows, or the
// account missing or changed afterwards.
enum class TFace { Show, Edit, Remove };

TEST_F(AccountChoiceTest, EachCommandTakesTheOneAccountNamedOrListsTheCandidates) {
  struct TCase {
    QStringList naming;
    int chosen;  // index, or -1 when the naming fails
    const char* message;
  };
  // "#3" gives index 2, as places start at 1. Blanks around a place and the case of a user id do
  // not matter. An empty --user-id-is picks the account without a user id, here the fourth, and is
  // not treated as if the option were absent. "#6" lies just past the five accounts, and "#1x"
  // must not be read as place 1.
  const TCase cases[] = {
      {{"Sparkasse K\u00f6ln"},
       -1,
       "The name \"Sparkasse K\u00f6ln\" matches more than one account in safe \"Personal\":\n"
       "  #1  Sparkasse K\u00f6ln  (user id anna)\n"
       "  #3  sparkasse k\u00f6ln  (user id bernd)\n"
       "  #4  Sparkasse K\u00f6ln  (no user id)\n"
       "Name one by its place, such as '#1', or by its name with --user-id-is U.\n"},
      {{"#3"}, 2, ""},
      {{" #4 "}, 3, ""},
      {{"Sparkasse K\u00f6ln", "--user-id-is", "BERND"}, 2, ""},
      {{"Sparkasse K\u00f6ln", "--user-id-is", ""}, 3, ""},
      {{"Mail"}, 1, ""},
      {{"Sparkasse K\u00f6ln", "--user-id-is", "carl"},
       -1,
       "No account \"Sparkasse K\u00f6ln\" with user id \"carl\" in safe \"Personal\". The "
       "accounts \"Sparkasse K\u00f6ln\" names are:\n  #1  Sparkasse K\u00f6ln  (user id "
       "anna)\n"},
      // A name that looks like a place: both the place and the account of that name.
      {{"#2"},
       -1,
       "The name \"#2\" matches more than one account in safe \"Personal\":\n"
       "  #2  Mail  (user id ann)\n"
       "  #5  #2  (user id x)\n"},
      {{"#2", "--user-id-is", "x"}, 4, ""},
      {{"#6"},
       -1,
       "No account \"#6\" in safe \"Personal\". Its accounts are:\n  Sparkasse K\u00f6ln\n  "
       "Mail\n"},
      {{"#0"}, -1, "No account \"#0\""},
      {{"#1x"}, -1, "No account \"#1x\""},
  };
  const SAFEINFOARRAY original = Accounts();
  for (const TFace face : {TFace::Show, TFace::Edit, TFace::Remove}) {
    for (const TCase& c : cases) {
      WriteSafeFile(DataPath("QMKAAAAA.DAT"), original);
      QStringList args;
      switch (face) {
        case TFace::Show:
          args = QStringList{"show", "Personal"} + c.naming;
          break;
        case TFace::Edit:
          args = QStringList{"edit", "Personal"} + c.naming + QStringList{"--remarks", "edited"};
          break;
        case TFace::Remove:
          args = QStringList{"remove", "Personal"} + c.naming + QStringList{"--yes"};
          break;
      }
      SCOPED_TRACE(args.join(' ').toStdString());
      const std::string before = ReadFileBytes(DataPath("QMKAAAAA.DAT"));
      // The safe was made with SECRET1, so each run also relies on the password matching in either
      // case.
      const TCliResult result = Run(args, "secret1\n");
      // This branch must end before the cast below: -1 as a size_t would index far outside the
      // list.
      if (c.chosen < 0) {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(ReadFileBytes(DataPath("QMKAAAAA.DAT")), before);
        continue;
      }
      ASSERT_EQ(result.exitCode, 0) << result.err;
      const auto chosen = static_cast<std::size_t>(c.chosen);
      const SAFEINFOARRAY after = ReadAccounts("QMKAAAAA.DAT");
      switch (face) {
        case TFace::Show:
          // The closing newline makes the whole remark match, not just its beginning.
          EXPECT_NE(result.out.find("Remarks: " + original[chosen].Remarks + "\n"),
                    std::string::npos)
              << result.out;
          break;
        case TFace::Edit:
          ASSERT_EQ(after.size(), original.size());
          for (std::size_t i = 0; i < after.size(); ++i) {
            // Only the remarks are compared, because an edit also changes the account's date.
            EXPECT_EQ(after[i].Remarks, i == chosen ? "edited" : original[i].Remarks) << i;
          }
          break;
        case TFace::Remove: {
          SAFEINFOARRAY expected = original;
          expected.erase(expected.begin() + c.chosen);
          EXPECT_EQ(after, expected);
          break;
        }
      }
    }
  }
}

TEST_F(AccountChoiceTest, UserIdIsNeedsAnAccount) {
  const TCliResult result = Run({"show", "Personal", "--user-id-is", "anna"}, "secret1\n");
  // Status 2 marks a wrongly built command line; a naming that finds no single account gives 1.
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("--user-id-is needs an ACCOUNT"), std::string::npos) << result.err;
}

// The place is the one in the list show prints without --sorted, whatever --sorted says.
TEST_F(AccountChoiceTest, PlacesCountInFileOrderAsShowListsThem) {
  const TCliResult listed = Run({"show", "Personal"}, "secret1\n");
  EXPECT_EQ(listed.out,
            "Sparkasse K\u00f6ln\nMail\nsparkasse k\u00f6ln\nSparkasse K\u00f6ln\n#2\n");
  const TCliResult sorted = Run({"show", "Personal", "#1", "--sorted"}, "secret1\n");
  EXPECT_EQ(sorted.exitCode, 0) << sorted.err;
  EXPECT_NE(sorted.out.find("Remarks: first\n"), std::string::npos) << sorted.out;
}

}  // namespace
