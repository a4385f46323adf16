#pragma once
// Runs the board simulator (vantrel-boardsim) for a test: starts it, waits
// until its port is ready and stops it again. Standard C++ and POSIX only, so
// any test can use it.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class BoardsimProcess {
 public:
  // Starts `executable` with `arguments` (e.g. {"--folder", dir, "--com", "1"})
  // and waits up to `timeout` for its "ready" line. Throws std::runtime_error
  // when it cannot start or is not ready in time; its own message is on the
  // test's standard error.
  BoardsimProcess(const std::string& executable, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));
  ~BoardsimProcess();  // Stop()
  BoardsimProcess(const BoardsimProcess&) = delete;
  BoardsimProcess& operator=(const BoardsimProcess&) = delete;

  // The pseudo-terminal it serves, such as /dev/pts/3.
  const std::string& DevicePath() const { return devicePath_; }
  pid_t Pid() const { return pid_; }

  // Asks it to end (SIGTERM, SIGKILL after a few seconds) and waits. Returns
  // its exit status, or 128 + the signal that ended it. Once ended, returns
  // the same again.
  int Stop();
  // Waits up to `timeout` for it to end by itself (after a hang-up, or with
  // --once); its exit status, or nothing while it still runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  // What it has written to its standard error so far: its settings, and a
  // line for every byte it did not expect.
  std::string ErrorOutput() const;

 private:
  std::optional<int> Reap(bool wait);

  pid_t pid_ = -1;
  int output_ = -1;  // its standard output
  int errors_ = -1;  // its standard error: a file without a name
  std::optional<int> exitStatus_;
  std::string devicePath_;
};

}  // namespace vantrel
