// The program's own process: no core file and no inherited passphrase. Each case runs in
// a child process, so that the test program itself stays as it was; this program reads
// no passphrase itself, so each child's read is its first.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "app/ProcessSetup.h"

namespace {

// Runs check in a forked child; its exit status is the number of failed conditions.
int FailuresInChild(const std::function<int()>& check) {
  const pid_t child = fork();
  if (child == 0) _exit(check());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(ProcessSetupTest, AProcessThatForbidsCoreDumpsIsNotDumpableAndWritesNoCore) {
  const int failures = FailuresInChild([] {
    int failed = ForbidCoreDumps() ? 0 : 1;
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    failed += core.rlim_cur == 0 ? 0 : 1;
    failed += core.rlim_max == 0 ? 0 : 1;
    failed += prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : 1;
    return failed;
  });
  EXPECT_EQ(failures, 0);
}

TEST(ProcessSetupTest, AProgramStartedAfterwardsDoesNotInheritThePassphrase) {
  const int failures = FailuresInChild([] {
    setenv("QUILLMARK_PASSPHRASE", "not for the browser", 1);
    TakeContainerPassphrase();
    // The started program exits 0 only when the variable is not set at all.
    execl("/bin/sh", "sh", "-c", "[ -z \"${QUILLMARK_PASSPHRASE+set}\" ]", nullptr);
    return 60;
  });
  EXPECT_EQ(failures, 0);
}

}  // namespace
