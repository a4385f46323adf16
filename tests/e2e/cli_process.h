#pragma once
// vantrel-cli run as a user runs it at a terminal: its standard input and
// error on a pseudo-terminal of the test's own (its controlling terminal, so
// Ctrl+C typed there interrupts it as at a real one) or closed, its standard
// output on a pipe the test may close. No display.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"

extern char** environ;

namespace vantrel::e2e_test {

// The tool copied into `folder`, which is then its program folder.
inline QString InstallTool(const gui_test::ProgramFolder& folder) {
  const QString program = folder.FilePath(QStringLiteral("vantrel-cli"));
  if (!QFileInfo::exists(program)) QFile::copy(QStringLiteral(VANTREL_CLI), program);
  return program;
}

// The same with the demo catalogue.
inline QString InstallCli(const gui_test::ProgramFolder& folder) {
  AddDemoCatalogue(folder);
  return InstallTool(folder);
}

struct Run {
  int status = -1;
  QString out;
  QString err;
};

inline void WithoutDisplay(QProcess& process) {
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  process.setProcessEnvironment(environment);
}

// Runs `program` in `folder` without a terminal: nothing answers questions.
inline Run RunIn(const gui_test::ProgramFolder& folder, const QString& program, const QStringList& arguments) {
  QProcess process;
  WithoutDisplay(process);
  process.setWorkingDirectory(folder.Path());
  process.start(program, arguments);
  process.closeWriteChannel();
  if (!process.waitForFinished(60000)) process.kill();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

inline Run RunCli(const gui_test::ProgramFolder& folder, const QStringList& arguments) {
  return RunIn(folder, InstallCli(folder), arguments);
}

// In a folder of the test's own making, without the demo catalogue.
inline Run RunTool(const gui_test::ProgramFolder& folder, const QStringList& arguments) {
  return RunIn(folder, InstallTool(folder), arguments);
}

inline QString Report(const Run& run) {
  return QStringLiteral("status %1\nout:\n%2\nerr:\n%3").arg(run.status).arg(run.out, run.err);
}

class CliProcess {
 public:
  enum class Input { kTerminal, kClosed };

  // Runs `program` in `folder`. With kClosed, its descriptors 0 and 1 are
  // closed, and its standard error goes to the pipe.
  CliProcess(const QString& program, const QStringList& arguments, const QString& folder,
             Input input = Input::kTerminal) {
    std::vector<std::string> words{program.toStdString()};
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text(*variable);
      if (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") || text.starts_with("QT_QPA_PLATFORM=")) continue;
      variables.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const std::string directory = folder.toStdString();

    terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0 || ::grantpt(terminal_) != 0 || ::unlockpt(terminal_) != 0) return;
    const std::string device = ::ptsname(terminal_);
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only what is safe between fork and exec.
      ::setsid();
      const int line = ::open(device.c_str(), O_RDWR);  // the session's controlling terminal
      if (line < 0 || ::chdir(directory.c_str()) != 0) ::_exit(126);
      if (input == Input::kTerminal) {
        ::dup2(line, STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(line, STDERR_FILENO);
      } else {
        ::dup2(output[1], STDERR_FILENO);
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
      }
      ::close(line);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(output[1]);
    output_ = output[0];
    ::fcntl(terminal_, F_SETFL, O_NONBLOCK);
    ::fcntl(output_, F_SETFL, O_NONBLOCK);
  }

  ~CliProcess() {
    if (!status_ && pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
    if (output_ >= 0) ::close(output_);
  }
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  // Waits (20 s at most) until the terminal has shown `text`.
  bool WaitForScreen(const QByteArray& text) {
    return WaitFor([&] { return screen_.contains(text); });
  }
  // Waits (20 s at most) until standard output has `lines` lines.
  bool WaitForOutputLines(int lines) {
    return WaitFor([&] { return output_ >= 0 && out_.count('\n') >= lines; });
  }
  // Waits (20 s at most) for the tool to end: its exit status, or 128 plus
  // the signal that ended it.
  std::optional<int> WaitForExit() {
    WaitFor([&] { return Reap(); });
    return status_;
  }

  void Type(const QByteArray& keys) { (void)!::write(terminal_, keys.constData(), static_cast<std::size_t>(keys.size())); }
  void Signal(int signal) const { ::kill(pid_, signal); }
  // As `| head` does once it has had its lines.
  void CloseOutput() {
    ::close(output_);
    output_ = -1;
  }

  const QByteArray& Screen() const { return screen_; }
  const QByteArray& Output() const { return out_; }
  QString Report() const {
    return QStringLiteral("status %1\nout:\n%2\nterminal:\n%3")
        .arg(status_ ? *status_ : -1)
        .arg(QString::fromUtf8(out_), QString::fromUtf8(screen_));
  }

 private:
  template <typename Condition>
  bool WaitFor(Condition done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
      if (timer.elapsed() > 20000) return false;
      pollfd waits[2] = {{terminal_, POLLIN, 0}, {output_, POLLIN, 0}};
      ::poll(waits, 2, 50);
      Take(terminal_, screen_);
      Take(output_, out_);
    }
    return true;
  }
  static void Take(int fd, QByteArray& into) {
    char bytes[4096];
    for (ssize_t count; fd >= 0 && (count = ::read(fd, bytes, sizeof bytes)) > 0;) into.append(bytes, count);
  }
  bool Reap() {
    if (status_) return true;
    int raw = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &raw, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    Take(terminal_, screen_);
    Take(output_, out_);
    return true;
  }

  pid_t pid_ = -1;
  int terminal_ = -1;
  int output_ = -1;
  QByteArray screen_;
  QByteArray out_;
  std::optional<int> status_;
};

}  // namespace vantrel::e2e_test
