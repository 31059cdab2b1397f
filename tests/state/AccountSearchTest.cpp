// The account matcher of the window's search and of quillmark-cli search.

#include "state/AccountSearch.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <string>
#include <vector>

namespace {

QString S(const char16_t* text) {
  return QString::fromUtf16(text);
}

// Texts as stored: Windows-1252 bytes.
const SAFEINFOARRAY kAccounts = {
    {"M\xfcller Bank", "anna.m", "Blue42", "https://bank.example", 1, 2, 2024, "card in drawer"},
    {"\xc9"
     "clair Caf\xe9",
     "chef", "s3cret", "", 1, 2, 2024, "Rue de la Paix"},
    {"Mail", "MULLER@mail.example", "x", "mail.example", 1, 2, 2024, ""},
    {"Shop", "bob", "drawer",
     "shop.example/\xdc"
     "ber",
     1, 2, 2024,
     "  Stra\xdf"
     "e 5"},
    {"Forum", "zo\xeb", "pw", "", 1, 2, 2024, "\x80 paid yearly"},
};

TEST(AccountSearch, FindsEveryWordInAnyFieldButThePasswordInListOrder) {
  const struct {
    const char16_t* typed;
    std::vector<std::size_t> found;
  } cases[] = {
      {u"muller", {0, 2}},  // accents and case do not count
      {u"M\u00dcLLER", {0, 2}},
      {u"mu\u0308ller", {0, 2}},  // typed decomposed
      {u"eclair", {1}},
      {u"\u00c9CLAIR caf\u00e9", {1}},
      {u"cafe clair", {1}},  // words anywhere, in any order
      {u"clair cafe", {1}},
      {u"bank drawer", {0}},  // name and remarks
      {u"drawer", {0}},       // not account 3, whose password it is
      {u"blue42", {}},        // passwords are never searched
      {u"s3cret", {}},
      {u"muller mail", {2}},  // user id and URL
      {u"uber", {3}},         // in the URL
      {u"strasse", {}},       // no hand-made table: sharp s is not ss
      {u"stra\u00dfe", {3}},
      {u"zoe", {4}},
      {u"\u20ac paid", {4}},
      {u"example", {0, 2, 3}},
      {u"bank\u00a0drawer", {0}},  // any blank separates words
      {u"  ", {0, 1, 2, 3, 4}},    // no word: every account
      {u"", {0, 1, 2, 3, 4}},
      {u"bankdrawer", {}},  // a word does not span two fields
      {u"bank nothing", {}},
      {u"pix", {}},
      {u"paix", {1}},
  };
  for (const auto& c : cases) {
    const TAccountSearch search(S(c.typed));
    EXPECT_EQ(search.Matching(kAccounts), c.found) << S(c.typed).toStdString();
    for (std::size_t i = 0; i < kAccounts.size(); ++i) {
      const bool listed = std::find(c.found.begin(), c.found.end(), i) != c.found.end();
      EXPECT_EQ(search.Matches(kAccounts[i]), listed) << S(c.typed).toStdString() << " " << i;
    }
  }
}

TEST(AccountSearch, FoldsByDecompositionCaseAndNonSpacingMarks) {
  const struct {
    const char16_t* text;
    const char16_t* folded;
  } cases[] = {
      {u"M\u00fcller", u"muller"},
      {u"\u00c9clair", u"eclair"},
      {u"E\u0301CLAIR", u"eclair"},
      {u"\u00c5ngstr\u00f6m \u00d1and\u00fa", u"angstrom nandu"},
      {u"\u0160koda \u017d\u0106", u"skoda zc"},
      {u"\u00c6ther \u0152uvre", u"\u00e6ther \u0153uvre"},  // ligatures do not decompose
      {u"\u00f8", u"\u00f8"},                                // nor does a struck letter
      {u"\u0391\u03b8\u03ae\u03bd\u03b1", u"\u03b1\u03b8\u03b7\u03bd\u03b1"},
      {u"x\U0001D167y", u"xy"},  // a combining mark beyond the Basic Multilingual Plane
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoldedForSearch(S(c.text)), S(c.folded)) << S(c.text).toStdString();
  }
}

}  // namespace
