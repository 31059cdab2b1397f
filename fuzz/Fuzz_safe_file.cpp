// The safe file reader on arbitrary plain text in a valid container, in file order and
// sorted (the first input byte chooses). Both layouts come up: the text decides by its
// first line. The accounts it reads, written back and read again, come back with their
// texts trimmed and everything else the same; an account that holds a '~' (only the
// older layout can bring one) is refused by the writer, which leaves the file alone.

#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return std::string(text.substr(begin, end - begin));
}

// How an account reads back after a write: the writer trims all texts but the remarks.
SAFEINFO AsWritten(const SAFEINFO& account) {
  SAFEINFO written = account;
  written.Account = Trim(account.Account);
  written.UserId = Trim(account.UserId);
  written.Password = Trim(account.Password);
  written.URL = Trim(account.URL);
  return written;
}

// The older layout has no separator, so its texts may hold the '~' that the current
// layout cuts at; no dialog lets one in, and the writer refuses such an account.
bool HoldsSeparator(const SAFEINFO& account) {
  for (const std::string* text :
       {&account.Account, &account.UserId, &account.Password, &account.URL, &account.Remarks}) {
    if (text->find('~') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qmk_fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool sort = (data[0] & 1) != 0;
  const std::string path = qmk_fuzz::ScratchPath("QMKFUZZA.DAT");
  qmk_fuzz::WriteContainer(path, std::string(reinterpret_cast<const char*>(data + 1), size - 1));

  char flag = '?';
  std::string status;
  SAFEINFOARRAY accounts(1);
  ReadSafeFile(path, flag, status, accounts, sort);
  QMK_FUZZ_CHECK(flag == '0' || flag == '1');
  QMK_FUZZ_CHECK(status.size() <= 75);
  if (flag == '0') QMK_FUZZ_CHECK(status == " ");
  if (status == "No safe information found!") {
    QMK_FUZZ_CHECK(accounts.empty());
    return 0;
  }
  QMK_FUZZ_CHECK(flag == '0' || status.rfind("Damaged line ", 0) == 0);
  bool storable = true;
  for (const SAFEINFO& account : accounts) {
    QMK_FUZZ_CHECK(!Trim(account.Account).empty());
    QMK_FUZZ_CHECK(account.Account.size() <= 40 && account.Remarks.size() <= 200);
    storable = storable && !HoldsSeparator(account);
  }
  if (!storable) {
    // Such a safe is refused, and its file stays as it was.
    const std::string before = qmk_fuzz::ReadBytes(path);
    bool refused = false;
    try {
      WriteSafeFile(path, accounts);
    } catch (const EInOutError&) {
      refused = true;
    }
    QMK_FUZZ_CHECK(refused && qmk_fuzz::ReadBytes(path) == before);
    return 0;
  }

  WriteSafeFile(path, accounts);
  char againFlag = '?';
  std::string againStatus;
  SAFEINFOARRAY again;
  ReadSafeFile(path, againFlag, againStatus, again, false);
  QMK_FUZZ_CHECK(againFlag == '0');
  QMK_FUZZ_CHECK(again.size() == accounts.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    QMK_FUZZ_CHECK(again[i] == AsWritten(accounts[i]));
  }
  return 0;
}
