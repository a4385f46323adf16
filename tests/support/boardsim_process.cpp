/*
 * Starts the board simulator with posix_spawn, its standard output on a pipe and its standard
 * error in an unnamed temporary file, then reads the pipe until the "ready ... -> DEVICE" line
 * names the pseudo-terminal. Stop sends SIGTERM, lets WaitForExit poll for up to five seconds,
 * then sends SIGKILL and does a blocking reap. Reap alone records the exit status and closes the
 * pipe, so later Stop or WaitForExit calls return the stored status instead of waiting again.
 * ErrorOutput reads the error file from its start with pread, leaving the file offset untouched.
 */
#include "boardsim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kStopPatience{5};
constexpr std::chrono::milliseconds kLookAgain{5};

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  // Rounds up, so a deadline 0.4 ms away polls for 1 ms rather than 0; a deadline already passed
  // gives 0, and poll returns at once.
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Reads its standard output until the line "ready COM<n> -> DEVICE".
std::string AwaitReadyLine(int output, Clock::time_point deadline) {
  std::string printed;
  for (;;) {
    std::size_t lineEnd;
    // Only whole lines are examined; a partial last line stays in printed until a later read
    // completes it. For "ready COM1 -> /dev/pts/3", the text after the arrow, "/dev/pts/3", is
    // returned.
    while ((lineEnd = printed.find('\n')) != std::string::npos) {
      const std::string line = printed.substr(0, lineEnd);
      printed.erase(0, lineEnd + 1);
      const std::size_t arrow = line.find(" -> ");
      if (line.rfind("ready ", 0) == 0 && arrow != std::string::npos) return line.substr(arrow + 4);
    }
    pollfd readable{output, POLLIN, 0};
    const int ready = poll(&readable, 1, MillisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    // poll returns 0 only when the time left has run out.
    if (ready == 0) throw std::runtime_error("vantrel-boardsim did not get ready in time");
    char buffer[256];
    const ssize_t count = read(output, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    // A count of 0 is end of file: the write end is closed, as when the child ends.
    if (count <= 0) throw std::runtime_error("vantrel-boardsim ended before it was ready: " + printed);
    printed.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace

BoardsimProcess::BoardsimProcess(const std::string& executable, const std::vector<std::string>& arguments,
                                 std::chrono::milliseconds timeout) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  // Neither end leaks into other children; the child's standard output is a
  // fresh copy of the write end, which the copy does not inherit.
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  fcntl(ends[1], F_SETFD, FD_CLOEXEC);

  char errorsName[] = "/tmp/vantrel-boardsim-stderr-XXXXXX";
  errors_ = mkstemp(errorsName);
  if (errors_ < 0) {
    close(ends[0]);
    close(ends[1]);
    throw std::runtime_error(std::string("cannot make a file for its errors: ") + std::strerror(errno));
  }
  // The file loses its name at once but lives on through errors_ and the child's standard error
  // copy.
  unlink(errorsName);
  fcntl(errors_, F_SETFD, FD_CLOEXEC);

  std::vector<std::string> words{executable};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into words, which must outlive the posix_spawn call.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors_, STDERR_FILENO);
  const int failure = posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, a read gets end of file once the child ends instead of
  // blocking.
  close(ends[1]);
  output_ = ends[0];
  if (failure != 0) {
    close(output_);
    close(errors_);
    pid_ = -1;
    throw std::runtime_error("cannot start " + executable + ": " + std::strerror(failure));
  }
  try {
    devicePath_ = AwaitReadyLine(output_, Clock::now() + timeout);
  } catch (const std::exception& error) {
    // The destructor does not run when a constructor throws, so the child is stopped here. The
    // errors are read before errors_ is closed.
    Stop();
    const std::string message = std::string(error.what()) + "\n" + ErrorOutput();
    close(errors_);
    throw std::runtime_error(message);
  }
}

BoardsimProcess::~BoardsimProcess() {
  Stop();
  if (errors_ >= 0) close(errors_);
}

std::string BoardsimProcess::ErrorOutput() const {
  std::string text;
  char buffer[4096];
  off_t at = 0;
  for (;;) {
    const ssize_t count = pread(errors_, buffer, sizeof buffer, at);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(count));
    at += count;
  }
}

std::optional<int> BoardsimProcess::Reap(bool wait) {
  if (exitStatus_ || pid_ < 0) return exitStatus_;
  int status = 0;
  pid_t reaped;
  do {
    reaped = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  } while (reaped < 0 && errno == EINTR);
  // With WNOHANG, 0 means the child still runs; nothing is recorded then.
  if (reaped != pid_) return std::nullopt;
  // A signal gives 128 plus its number: SIGTERM (15) gives 143.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  close(output_);
  output_ = -1;
  return exitStatus_;
}

std::optional<int> BoardsimProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    if (auto status = Reap(false)) return status;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kLookAgain);
  }
}

int BoardsimProcess::Stop() {
  if (pid_ < 0) return -1;
  if (exitStatus_) return *exitStatus_;
  kill(pid_, SIGTERM);
  if (auto status = WaitForExit(kStopPatience)) return *status;
  kill(pid_, SIGKILL);
  // Without WNOHANG, Reap waits until the killed child is reaped.
  return *Reap(true);
}

}  // namespace vantrel
