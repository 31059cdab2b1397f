#pragma once

// A forked child that runs a function, tells the parent when it has done its part, and
// then waits to be killed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

class TChildProcess {
 public:
  // Runs step in a child; returns once the child has reported (true) or died (false).
  // A step that returns false makes the child exit without reporting.
  bool Start(const std::function<bool()>& step) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      if (!step()) _exit(1);
      const char done = 1;
      if (write(fds[1], &done, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(fds[1]);
    char done = 0;
    const bool reported = read(fds[0], &done, 1) == 1;
    close(fds[0]);
    return reported;
  }

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t Pid() const { return pid_; }
  ~TChildProcess() { Kill(); }

 private:
  pid_t pid_ = -1;
};
