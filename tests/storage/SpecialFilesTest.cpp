#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>

#include <functional>

#include "ReferenceContainer.h"
#include "StorageTestSupport.h"
#include "storage/QuillmarkFileAccessU.h"

namespace {

using SpecialFilesTest = StorageTest;

// Runs check in a child process that is ended after a few seconds, so a read that blocks
// fails the test instead of hanging it.
bool PassesWithinSeconds(const std::function<bool()>& check) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(5);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
  path.copy(address.sun_path, path.size());
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

// A directory or safe file that is a FIFO, a folder, a socket or a device is unreadable,
// reported by name and never waited on; a symbolic link to a container still reads.
TEST_F(SpecialFilesTest, OnlyRegularFilesAreRead) {
  SAFEENTRY safe;
  safe.FileName = "QMKABCDE.DAT";
  WriteSafesFile(Path("real-QMKSAFES.DAT"), {safe});
  WriteSafeFile(Path("real-QMKABCDE.DAT"), {});
  struct TCase {
    const char* label;
    std::function<bool(const std::string&)> make;
    bool readable;
  };
  const TCase cases[] = {
      {"FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }, false},
      {"folder", [](const std::string& p) { return QDir().mkdir(QString::fromStdString(p)); },
       false},
      {"socket", MakeSocket, false},
      {"device", [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; }, false},
      {"link to a container",
       [](const std::string& p) {
         const std::string name = p.substr(p.size() - 12);
         return symlink(("real-" + name).c_str(), p.c_str()) == 0;
       },
       true},
  };
  for (const std::string name : {"QMKSAFES.DAT", "QMKABCDE.DAT"}) {
    const std::string path = Path(name);
    const std::string message = ("Openen invoerbestand: " + path + " lukt niet.").substr(0, 75);
    for (const TCase& c : cases) {
      SCOPED_TRACE(name + ", " + c.label);
      QDir(QString::fromStdString(path)).removeRecursively();
      std::remove(path.c_str());
      ASSERT_TRUE(c.make(path));
      EXPECT_TRUE(PassesWithinSeconds([&] {
        QUILLMARKSARRAY safes;
        SAFEINFOARRAY accounts;
        const TReadResult result = name == "QMKSAFES.DAT"
                                       ? ReadSafesFileResult(path, safes)
                                       : ReadSafeFileResult(path, accounts, false);
        char flag = '?';
        std::string status;
        if (name == "QMKSAFES.DAT") {
          ReadSafesFile(path, flag, status, safes);
        } else {
          ReadSafeFile(path, flag, status, accounts, true);
        }
        if (c.readable) {
          return result.outcome == TReadOutcome::Read && flag == '0';
        }
        return result.outcome == TReadOutcome::Unreadable && result.message == message &&
               flag == '1' && status == message;
      }));
    }
  }
}

}  // namespace
