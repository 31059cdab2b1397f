// The search of the opened safe: the search field narrows the account grid to the
// accounts that match, in the list's order; the commands act on the selected entry
// whatever the search hides.

#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "app/MainWindow.h"
#include "state/AccountSearch.h"
#include "widgets/StringGrid.h"

void TfrmSafes::FindAccounts() {
  const TAccountSearch search(edtSearch->text());
  if (search.Empty()) {
    accountRows_.ShowAll(AccountList.size());
  } else {
    accountRows_.Show(search.Matching(AccountList));
  }
}

bool TfrmSafes::NoAccountMatches() const {
  return accountRows_.Rows() == 0 && !TAccountSearch(edtSearch->text()).Empty();
}

void TfrmSafes::ClearSearch() {
  // The field's own signals still run (its clear button follows the text); the list is
  // left to the caller.
  const QScopedValueRollback<bool> quiet(clearingSearch_, true);
  // A new text drops the field's undo history too, so what was searched for is gone.
  edtSearch->setText(QString());
  lblNoMatch->hide();
}

void TfrmSafes::edtSearchChange() {
  if (clearingSearch_) return;
  FindAccounts();
  ListAccountRows();
  strgrdOpenedSafe->SetRow(1);
  strgrdOpenedSafeClick();
}

void TfrmSafes::edtSearchEscape() {
  const auto selected = SelectedAccountEntry();
  ClearSearch();
  ShowOpenedSafeInfo();
  if (selected) SelectAccountEntry(*selected);
  strgrdOpenedSafeClick();
}

void TfrmSafes::ShowChangedAccount(std::size_t entry) {
  // The account just stored stays in sight: a search that would hide it gives way.
  if (entry < AccountList.size() &&
      !TAccountSearch(edtSearch->text()).Matches(AccountList[entry])) {
    ClearSearch();
  }
  ShowOpenedSafeInfo();
  SelectAccountEntry(entry);
  strgrdOpenedSafeClick();
}
