// vantrel-boardsim run as a process on a real pseudo-terminal, reached the way
// the program reaches it: through the link COM<n> in a program folder.
#if defined(VANTREL_BOARDSIM)

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>  // posix_openpt
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "boardsim/response.h"
#include "boardsim_process.h"
#include "../../support/temp_folder.h"

namespace vantrel::boardsim {
namespace {

using namespace std::chrono_literals;
using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

// Generous: these bound waits for a correct answer, they time nothing.
constexpr auto kPatience = 5s;

// The program's side of the line, in plain POSIX.
class Client {
 public:
  // Opens the linked path without making it a controlling terminal and without blocking. A failed
  // open is reported with EXPECT so the test goes on, and the destructor closes only a valid
  // descriptor.
  explicit Client(const std::string& port) : fd_(open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
    EXPECT_GE(fd_, 0) << "cannot open " << port;
  }
  ~Client() {
    if (fd_ >= 0) close(fd_);
  }

  void Send(const Bytes& bytes) {
    // A short or failed write fails the test at once.
    ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Waits up to `patience` for `count` bytes; fewer when they do not come.
  Bytes Read(std::size_t count, std::chrono::milliseconds patience = kPatience) {
    Bytes bytes;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (bytes.size() < count) {
      // Each pass waits only for the time left to the deadline and reads no more than is still
      // missing, at most 64 bytes. The loop ends on the deadline, on a poll that times out or
      // fails, or on a read of 0 or less. A reply split over two writes is gathered over two
      // passes.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd readable{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
      std::uint8_t buffer[64];
      const ssize_t got = read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
      if (got <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
  }

  // What a serial port sees when its adapter is pulled out.
  void ExpectHungUp() {
    // Once the other end has hung up, poll reports POLLHUP within the patience, read gives 0 for
    // end of file, and write fails with -1.
    pollfd readable{fd_, POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, static_cast<int>(std::chrono::milliseconds(kPatience).count())), 1);
    EXPECT_TRUE(readable.revents & POLLHUP);
    std::uint8_t byte;
    EXPECT_EQ(read(fd_, &byte, 1), 0);
    EXPECT_EQ(write(fd_, &byte, 1), -1);
  }

 private:
  int fd_;
};

struct Finished {
  int exitStatus;
  std::string errors;  // its standard error
};

class BoardsimProgramTest : public ::testing::Test {
 protected:
  std::vector<std::string> Arguments(std::vector<std::string> more) const {
    // Every run shares the temporary folder and COM 1, so the link is COM1 in that folder; a
    // case's own options follow.
    std::vector<std::string> arguments{"--folder", folder_.Path().string(), "--com", "1"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }
  std::string Port() const { return folder_.File("COM1"); }
  // True only while a symbolic link stands at the port path, which tests use to check that the
  // simulator removed its link on leaving.
  bool PortLinked() const { return std::filesystem::is_symlink(Port()); }

  // Runs it where it is expected to refuse to start.
  Finished RunRefused(const std::vector<std::string>& arguments) {
    // Each argument is wrapped in single quotes for the shell, standard output is discarded, and
    // standard error goes to a file that is read back after the run. std::system waits for the
    // process, and a status that is not a normal exit becomes -1.
    std::string command = std::string("'") + VANTREL_BOARDSIM + "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    command += " >/dev/null 2>'" + folder_.File("stderr") + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(folder_.File("stderr"))};
  }

  TempFolder folder_;
};

TEST_F(BoardsimProgramTest, AnswersPcConnectAndStopOnTheLinkedPortAndRemovesTheLinkAtTheEnd) {
  // Each pass removes the record first and runs a fresh simulator, plain and then paced. The inner
  // block closes the client before Stop, and the record then holds each received byte on its own
  // line, 01 then 04.
  for (const char* pacing : {"", "--pace"}) {
    SCOPED_TRACE(pacing);
    const std::string record = folder_.File("received.txt");
    std::filesystem::remove(record);
    std::vector<std::string> more{"--version", "42", "--record", record};
    if (*pacing) more.push_back(pacing);
    BoardsimProcess simulator(VANTREL_BOARDSIM, Arguments(more));
    EXPECT_EQ(std::filesystem::read_symlink(Port()).string(), simulator.DevicePath());
    {
      Client client(Port());
      client.Send({1});
      EXPECT_EQ(client.Read(2), Bytes({1, 42}));
      client.Send({4});
      EXPECT_EQ(client.Read(1), Bytes({4}));
    }
    EXPECT_EQ(simulator.Stop(), 0);
    EXPECT_FALSE(PortLinked());
    EXPECT_EQ(ReadBytes(record), "01\n04\n");
  }
}

TEST_F(BoardsimProgramTest, APortClosedAndOpenedAgainIsServedAgain) {
  BoardsimProcess simulator(VANTREL_BOARDSIM, Arguments({}));
  // Three openings in turn are each answered; with no --version the version is 23.
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    Client client(Port());
    client.Send({1});
    EXPECT_EQ(client.Read(2), Bytes({1, 23}));
  }
  EXPECT_EQ(simulator.Stop(), 0);
}

TEST_F(BoardsimProgramTest, AReplySplitInTwoArrivesInTwoParts) {
  // With this fault the reply comes in two parts: the first byte at once, nothing within 100 ms,
  // then the rest.
  BoardsimProcess simulator(VANTREL_BOARDSIM, Arguments({"--fault", "split-reply=400"}));
  Client client(Port());
  client.Send({1});
  EXPECT_EQ(client.Read(1), Bytes({1}));
  EXPECT_EQ(client.Read(1, 100ms), Bytes());  // the rest is not there yet
  EXPECT_EQ(client.Read(1), Bytes({23}));
}

TEST_F(BoardsimProgramTest, HangingUpMidReplyFailsTheClientsPortAndEndsTheSimulator) {
  // The simulator hangs up after writing one byte, then exits with 0 and removes its link.
  BoardsimProcess simulator(VANTREL_BOARDSIM, Arguments({"--fault", "hangup-after=1"}));
  Client client(Port());
  client.Send({1});
  EXPECT_EQ(client.Read(1), Bytes({1}));
  client.ExpectHungUp();
  EXPECT_EQ(simulator.WaitForExit(kPatience), 0);
  EXPECT_FALSE(PortLinked());
}

TEST_F(BoardsimProgramTest, WithOnceItEndsWhenTheClientClosesThePort) {
  BoardsimProcess simulator(VANTREL_BOARDSIM, Arguments({"--once"}));
  {
    Client client(Port());
    client.Send({1});
    EXPECT_EQ(client.Read(2), Bytes({1, 23}));
  }
  EXPECT_EQ(simulator.WaitForExit(kPatience), 0);
  EXPECT_FALSE(PortLinked());
}

TEST_F(BoardsimProgramTest, AnUnexpectedByteMakesItEndWithStatusThree) {
  BoardsimProcess simulator(VANTREL_BOARDSIM, Arguments({}));
  Client client(Port());
  // 0x41 at offset 0 is unexpected while idle and gets no reply, but the 1 after it is answered.
  // The fault shows only as exit status 3 and a line on standard error.
  client.Send({0x41, 1});
  EXPECT_EQ(client.Read(2), Bytes({1, 23}));  // and it carries on
  EXPECT_EQ(simulator.Stop(), 3);
  EXPECT_NE(simulator.ErrorOutput().find("unexpected byte 0x41 (65) at offset 0 while idle"), std::string::npos)
      << simulator.ErrorOutput();
}

// A paced line owes the first client some seconds of replies it never read;
// the next client's replies must not wait behind them.
TEST_F(BoardsimProgramTest, ANewClientIsAnsweredAtOnceWhateverTheLastOneLeftUnread) {
  BoardsimProcess simulator(VANTREL_BOARDSIM, Arguments({"--pace"}));
  {
    Client greedy(Port());
    const Bytes queries(3000, 1);  // 6000 reply bytes: more than 3 s at 19200 baud
    for (std::size_t at = 0; at < queries.size(); at += 100) {
      // The queries are sent in slices of 100, which end exactly at 3000, and the replies are
      // never read, so the paced simulator still owes this client replies when it closes.
      greedy.Send(Bytes(queries.begin() + static_cast<std::ptrdiff_t>(at),
                        queries.begin() + static_cast<std::ptrdiff_t>(at + 100)));
      std::this_thread::sleep_for(1ms);  // leaves the simulator time to take them
    }
  }
  std::this_thread::sleep_for(200ms);  // it notices the port closed
  Client next(Port());
  // Timed from the next client's first byte; its reply must come well inside a second.
  const auto start = std::chrono::steady_clock::now();
  next.Send({1});
  EXPECT_EQ(next.Read(2), Bytes({1, 23}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);  // the program gives up after 2 s
  EXPECT_EQ(simulator.Stop(), 0);
}

TEST_F(BoardsimProgramTest, ALeftoverLinkToAVanishedPseudoTerminalIsReplaced) {
  // The link points at a pseudo-terminal path with no device behind it; the simulator replaces it
  // with a link to its own device.
  std::filesystem::create_symlink("/dev/pts/987654", Port());
  BoardsimProcess simulator(VANTREL_BOARDSIM, Arguments({}));
  EXPECT_EQ(std::filesystem::read_symlink(Port()).string(), simulator.DevicePath());
}

TEST_F(BoardsimProgramTest, ServesAReadFromAnImageFileAndStopCutsAPacedStreamShort) {
  std::string words;
  // 1024 text lines, each an A between two digits, cycling through 0 to 3 before it and 0 to 6
  // after it.
  for (int i = 0; i < 1024; ++i) words += std::to_string(i % 4) + "A" + std::to_string(i % 7) + "\n";
  WriteBytes(folder_.File("chip.txt"), words);
  BoardsimProcess simulator(VANTREL_BOARDSIM,
                            Arguments({"--pace", "--latency", "0", "--rom", "400=" + folder_.File("chip.txt")}));
  Client client(Port());
  // Four set-up steps of the read, each answered with 2, come before the 0 that starts the words.
  for (const Bytes& step : {Bytes{2}, Bytes{0x04, 0x00}, Bytes{0x02, 0x30}, Bytes{0x8C, 0x00}}) {
    client.Send(step);
    EXPECT_EQ(client.Read(1), Bytes({2}));
  }
  client.Send({0});
  EXPECT_EQ(client.Read(5), Bytes({2, 0x28, 0x00, 0x68, 0x40}));  // 0A0, 1A1, left-aligned
  client.Send({4});
  // The words sent until Stop arrived (a client slowed by a sanitizer hears
  // more of them), then 4, then nothing of the rest.
  const Bytes after = client.Read(2048, 500ms);
  // Up to 2048 bytes are read within 500 ms, enough for all 1024 two-byte words. An odd count
  // ending in 4 means whole words and then the Stop's answer, and fewer than 400 bytes shows the
  // stream was cut short.
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), 4);
  EXPECT_EQ(after.size() % 2, 1u);  // whole words, then 4
  EXPECT_LT(after.size(), 400u);
  EXPECT_EQ(simulator.Stop(), 0);
}

TEST_F(BoardsimProgramTest, ServesTheWordsOfAnObjectFileInTheBankItsLinesName) {
  // Lines have the form [bank]address:word, the first line being a comment; both words are in bank
  // 1.
  WriteBytes(folder_.File("chip.obj"), "# two words in the second bank\n[1]2000:0240\n[1]2001:0641\n");
  BoardsimProcess simulator(VANTREL_BOARDSIM, Arguments({"--latency", "0", "--rom", "0=" + folder_.File("chip.obj")}));
  Client client(Port());
  for (const Bytes& step : {Bytes{2}, Bytes{0x04, 0x00}, Bytes{0x02, 0x30}, Bytes{0x8C, 0x00}}) {
    client.Send(step);
    EXPECT_EQ(client.Read(1), Bytes({2}));
  }
  client.Send({1});  // the second bank
  EXPECT_EQ(client.Read(7), Bytes({2, 0x28, 0x00, 0x68, 0x40, 0xFF, 0xC0}));  // 0A0, 1A1, then the blank word
  client.Send({4});
  // Whatever comes within 500 ms, its last byte must be the Stop's 4.
  const Bytes after = client.Read(0x2000, 500ms);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), 4);
  EXPECT_EQ(simulator.Stop(), 0);
}

TEST_F(BoardsimProgramTest, RefusesToTouchWhatIsNotItsOwnLink) {
  // A pseudo-terminal in use, as another simulator's would be.
  const int otherMaster = posix_openpt(O_RDWR | O_NOCTTY);
  // posix_openpt, grantpt and unlockpt give a slave device that exists, with its master held open
  // here until the end of the test.
  ASSERT_GE(otherMaster, 0);
  ASSERT_EQ(grantpt(otherMaster), 0);
  ASSERT_EQ(unlockpt(otherMaster), 0);
  const std::string otherTerminal = ptsname(otherMaster);

  struct Case {
    const char* what;
    std::string target;  // empty: a plain file
    std::string message;
  };
  // A plain file, a link to a device and a link to the live terminal must each be refused with
  // exit status 1 and its own message, and left exactly as they were.
  const Case cases[] = {
      {"a file", "", "already exists and is not a link; move it away or choose another --com"},
      {"a link to a real device", "/dev/ttyUSB0",
       "already links to /dev/ttyUSB0, which is in use; remove the link or choose another --com"},
      {"a link to a live pseudo-terminal", otherTerminal,
       "already links to " + otherTerminal + ", which is in use; remove the link or choose another --com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the port path first keeps one case's file or link from reaching the next.
    std::filesystem::remove(Port());
    if (c.target.empty()) {
      WriteBytes(Port(), "keep");
    } else {
      std::filesystem::create_symlink(c.target, Port());
    }

    const Finished run = RunRefused(Arguments({}));

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "vantrel-boardsim: " + Port() + " " + c.message + "\n");
    if (c.target.empty()) {
      EXPECT_EQ(ReadBytes(Port()), "keep");
    } else {
      EXPECT_EQ(std::filesystem::read_symlink(Port()).string(), c.target);
    }
  }
  close(otherMaster);
}

TEST_F(BoardsimProgramTest, BadSetUpIsExplainedInItsOwnWords) {
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  const std::string missing = folder_.File("missing");
  const std::string badObj = folder_.File("bad.obj");
  WriteBytes(badObj, "# two words and a slip\n[1]0000:0001\n[1]0001;0002\n");
  // Each bad set-up must exit with 1, print exactly its message and link nothing. The set-ups are
  // a missing folder, COM 0 outside 1 to 255, a record file in a missing folder, a missing ROM
  // image and a malformed object file.
  const Case cases[] = {
      {{"--folder", missing}, "vantrel-boardsim: the folder " + missing + " does not exist\n"},
      {{"--folder", folder_.Path().string(), "--com", "0"},
       "vantrel-boardsim: the COM port number must be from 1 to 255, not \"0\"\n"},
      {{"--folder", folder_.Path().string(), "--record", missing + "/record.txt"},
       "vantrel-boardsim: cannot open the record file " + missing + "/record.txt: No such file or directory\n"},
      {{"--folder", folder_.Path().string(), "--rom", "400=" + missing},
       "vantrel-boardsim: cannot read the ROM image " + missing + "\n"},
      {{"--folder", folder_.Path().string(), "--rom", "0=" + badObj},
       "vantrel-boardsim: ROM image " + badObj + " line 3: not of the form AAAA:WWWW in octal\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    const Finished run = RunRefused(c.arguments);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_FALSE(PortLinked());
  }
}

}  // namespace
}  // namespace vantrel::boardsim

#endif
