#include "tests/reliability/ReliabilitySupport.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

void TReliabilityTest::SetUp() {
  ASSERT_TRUE(folder_.isValid());
  previousReporter_ = SetInfoReporter([this](const std::string& text) { Printed(text); });
}

void TReliabilityTest::TearDown() {
  SetInfoReporter(previousReporter_);
  std::size_t leaks = 0;
  for (const std::string& text : printed_) {
    for (const std::string& secret : SampleSecrets()) {
      if (text.find(secret) != std::string::npos) ++leaks;
    }
  }
  // The texts themselves are not shown: they would print the secret.
  EXPECT_EQ(leaks, 0u) << "a secret appeared in what the program printed (" << printed_.size()
                       << " texts checked)";
}

namespace {

struct TChild {
  pid_t pid = -1;
  int output = -1;  // read end of the child's standard output and error
};

TChild StartWriter(const std::vector<std::string>& arguments, long fileSizeLimit) {
  std::string program = QMK_WRITE_HELPER;
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv{program.data()};
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  TChild child;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return child;
  child.pid = fork();
  if (child.pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    if (fileSizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  child.output = pipeFds[0];
  return child;
}

// Reads the child's output up to its end, or up to the first line end when toLineEnd.
void ReadOutput(TChild& child, std::string& output, bool toLineEnd) {
  char c;
  while (read(child.output, &c, 1) == 1) {
    output += c;
    if (toLineEnd && c == '\n') return;
  }
}

TChildRun Finish(TChild& child, std::string output) {
  TChildRun run;
  ReadOutput(child, output, false);
  close(child.output);
  run.output = std::move(output);
  int status = 0;
  if (child.pid > 0 && waitpid(child.pid, &status, 0) == child.pid) {
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  return run;
}

}  // namespace

TChildRun RunWriter(const std::vector<std::string>& arguments, long fileSizeLimit) {
  TChild child = StartWriter(arguments, fileSizeLimit);
  return Finish(child, {});
}

TChildRun KillWriterAfter(const std::vector<std::string>& arguments,
                          std::chrono::microseconds delay) {
  TChild child = StartWriter(arguments, 0);
  std::string output;
  ReadOutput(child, output, true);
  std::this_thread::sleep_for(delay);
  if (child.pid > 0) kill(child.pid, SIGKILL);
  return Finish(child, std::move(output));
}
