// Telling port troubles apart, finding the lock file that holds a port, the
// retries on a device whose permissions come a moment after it appears, the
// hint lines after "ERROR: Communication port not active", and the program
// named by a lock file.

#include "platform/port_trouble.h"

#include <gtest/gtest.h>

#include <deque>

#include "../../support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using fixtures::TempFolder;
using fixtures::WriteBytes;
using Lines = std::vector<std::string>;

// A device that is not there is Gone whatever the error, NotFound is Gone even when the device is
// there, and a Permission error splits on accessibility: not accessible is PermissionDenied,
// accessible is HeldByAnotherProgram.
TEST(ClassifyOpenFailureTest, EachTroubleByWhatTheSystemSaid) {
  struct Case {
    OpenError error;
    bool exists;
    bool accessible;
    PortTrouble trouble;
  };
  for (const Case& c : {
           Case{OpenError::Permission, true, false, PortTrouble::PermissionDenied},
           Case{OpenError::Permission, true, true, PortTrouble::HeldByAnotherProgram},  // lock file, or busy
           Case{OpenError::NotFound, false, false, PortTrouble::Gone},
           Case{OpenError::NotFound, true, true, PortTrouble::Gone},  // the device vanished on the way
           Case{OpenError::Permission, false, false, PortTrouble::Gone},
           Case{OpenError::Other, false, false, PortTrouble::Gone},
           Case{OpenError::Other, true, true, PortTrouble::Other},
       }) {
    EXPECT_EQ(ClassifyOpenFailure(c.error, c.exists, c.accessible), c.trouble)
        << static_cast<int>(c.error) << c.exists << c.accessible;
  }
}

// The lock folders are searched in order, and a lock is named LCK.. plus the device path after
// /dev/ with each slash made an underscore, so /dev/pts/3 looks for LCK..pts_3.
TEST(FindPortLockFileTest, TheLockThatNamesTheDevice) {
  TempFolder first;
  TempFolder second;
  const std::vector<fs::path> folders = {first.Path(), second.Path()};
  WriteBytes(second.File("LCK..ttyUSB0"), "1234\n");
  WriteBytes(first.File("LCK..pts_3"), "1234\n");
  WriteBytes(second.File("LCK..pts_3"), "99\n");
  fs::create_directory(first.Path() / "LCK..ttyACM0");

  EXPECT_EQ(FindPortLockFile("/dev/ttyUSB0", folders), second.Path() / "LCK..ttyUSB0");
  EXPECT_EQ(FindPortLockFile("/dev/pts/3", folders), first.Path() / "LCK..pts_3");  // the first folder that has one
  EXPECT_EQ(FindPortLockFile("/dev/ttyUSB1", folders), fs::path());
  EXPECT_EQ(FindPortLockFile("/dev/ttyACM0", folders), fs::path());  // a folder is no lock
  // A device path outside /dev with no lock of its name in the folder gives an empty path.
  EXPECT_EQ(FindPortLockFile(first.File("ttyFAKE"), {first.Path()}), fs::path());
}

TEST(OpenFailureOfTest, TheGroupWhenDeniedAndTheLockWhenHeld) {
  // A lock in the system's temporary folder, one of the lock folders, for a
  // device name of this test's own.
  TempFolder folder;
  // The temp folder's own name gives a device name unlikely to clash with a real lock in the
  // shared temporary directory.
  const std::string name = folder.Path().filename().string();
  const fs::path lock = fs::temp_directory_path() / ("LCK.." + name);
  WriteBytes(lock.string(), "4242\n");
  const std::string device = "/dev/" + name;

  // A denial keeps the group passed in and looks for no lock.
  const PortOpenFailure denied = OpenFailureOf(device, "Permission denied", OpenError::Permission, true, false, "root");
  EXPECT_EQ(denied.trouble, PortTrouble::PermissionDenied);
  EXPECT_EQ(denied.accessGroup, "root");  // the hints name the usual group for it
  EXPECT_EQ(denied.lockFile, "");
  // A held port looks up the device's lock and drops the group, even though dialout is passed.
  const PortOpenFailure held = OpenFailureOf(device, "Permission denied", OpenError::Permission, true, true, "dialout");
  EXPECT_EQ(held.trouble, PortTrouble::HeldByAnotherProgram);
  EXPECT_EQ(held.accessGroup, "");
  EXPECT_EQ(held.lockFile, lock.string());
  EXPECT_EQ(held.device, device);
  EXPECT_EQ(held.reason, "Permission denied");
  const PortOpenFailure gone = OpenFailureOf(device, "No such file", OpenError::NotFound, false, false, "");
  EXPECT_EQ(gone.trouble, PortTrouble::Gone);
  EXPECT_EQ(gone.lockFile, "");
  // The lock lies outside the TempFolder, so the test removes it itself.
  fs::remove(lock);
}

// A device whose opens answer from a script; it counts the time waited.
class ScriptedDevice {
 public:
  // age is the device's age in seconds at the first try; answers are given front first.
  ScriptedDevice(double age, std::deque<OpenAttempt> answers) : age_(age), answers_(std::move(answers)) {}

  // Each call counts a try and pops the front answer while more than one remains.
  OpenAttempt TryOpen() {
    ++tries;
    if (answers_.size() > 1) {
      const OpenAttempt answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    return answers_.front();  // the last answer holds from then on
  }
  // The age adds the simulated wait, which is kept in milliseconds.
  double SecondsSinceDeviceAppeared() const { return age_ + waited / 1000.0; }

  int tries = 0;
  int waited = 0;

 private:
  double age_;
  std::deque<OpenAttempt> answers_;
};

// Opens as the serial port does: the first attempt, then one more each time
// the retry timer fires while another is due.
OpenAttempt OpenLikeTheSerialPort(ScriptedDevice& device) {
  // The first attempt and the device's age at that moment decide whether retries are due; each
  // later attempt goes to Record, so the retries can stop on success or on a new trouble.
  OpenAttempt attempt = device.TryOpen();
  LatePermissionRetries retries(attempt, device.SecondsSinceDeviceAppeared());
  while (retries.Due()) {
    device.waited += kLatePermissionRetryMilliseconds;
    attempt = device.TryOpen();
    retries.Record(attempt);
  }
  return attempt;
}

constexpr OpenAttempt kOpened{true, PortTrouble::None};
constexpr OpenAttempt kDenied{false, PortTrouble::PermissionDenied};

// Four denials then success make five tries and four waits, and 400 ms over four waits puts
// kLatePermissionRetryMilliseconds at 100.
TEST(LatePermissionRetriesTest, ANewDeviceGetsItsPermissionLate) {
  ScriptedDevice device(0.3, {kDenied, kDenied, kDenied, kDenied, kOpened});
  EXPECT_TRUE(OpenLikeTheSerialPort(device).opened);
  EXPECT_EQ(device.tries, 5);
  EXPECT_EQ(device.waited, 400);
}

// At 1.9 s the device is still new, and retries run for 2000 ms of waiting whatever its age:
// twenty retries of 100 ms plus the first try make 21.
TEST(LatePermissionRetriesTest, ANewDeviceThatStaysDeniedIsTriedForTwoSeconds) {
  ScriptedDevice device(1.9, {kDenied});
  const OpenAttempt attempt = OpenLikeTheSerialPort(device);
  EXPECT_FALSE(attempt.opened);
  EXPECT_EQ(attempt.trouble, PortTrouble::PermissionDenied);
  EXPECT_EQ(device.waited, 2000);
  EXPECT_EQ(device.tries, 21);
}

// A PermissionDenied on a device under 2 s old is retried; the denied-then-gone row stops at the
// third try when the trouble changes, and a negative age from clock skew still counts as new.
TEST(LatePermissionRetriesTest, NoRetriesForAnOldDeviceOrAnotherTrouble) {
  struct Case {
    const char* name;
    double age;
    std::deque<OpenAttempt> answers;
    int tries;
  };
  for (const Case& c : {
           Case{"opened at once", 0.0, {kOpened}, 1},
           Case{"denied, appeared 2 s ago", 2.0, {kDenied}, 1},
           Case{"denied, appeared long ago", 3600.0, {kDenied, kOpened}, 1},
           Case{"held by another program", 0.1, {{false, PortTrouble::HeldByAnotherProgram}, kOpened}, 1},
           Case{"gone", 0.1, {{false, PortTrouble::Gone}, kOpened}, 1},
           Case{"denied, then gone", 0.1, {kDenied, kDenied, {false, PortTrouble::Gone}, kOpened}, 3},
           Case{"device changed a moment from now (clock skew)", -5.0, {kDenied, kOpened}, 2},
       }) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device(c.age, c.answers);
    OpenLikeTheSerialPort(device);
    EXPECT_EQ(device.tries, c.tries);
  }
}

// The braces follow PortOpenFailure's member order: device, reason, access group, trouble, lock
// file.
PortOpenFailure Failure(PortTrouble trouble, const std::string& group, const std::string& lockFile) {
  return {"/dev/ttyUSB0", "the system's reason", group, trouble, lockFile};
}

TEST(PortTroubleHintsTest, PermissionDeniedSaysWhichGroupAndThatALogOutIsNeeded) {
  // Each pair is the group passed in and the group the hint names: dialout and uucp are named as
  // they are, while root or no group gives dialout.
  for (const auto& [group, joined] : {std::pair<std::string, std::string>{"dialout", "dialout"},
                                      {"uucp", "uucp"},
                                      {"root", "dialout"},  // a device only root may use: the usual group
                                      {"", "dialout"}}) {
    EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::PermissionDenied, group, {})),
              (Lines{"Hint: your user may not use this port. Join the group " + joined + ": sudo usermod -aG " + joined +
                         " $USER",
                     "Hint: a new group counts from the next log-in: log out and in again, then press [Set Port]"}));
  }
}

TEST(PortTroubleHintsTest, HeldByAnotherProgramNamesItsLockFileAndTheProgram) {
  TempFolder folder;
  const std::string lock = folder.File("LCK..ttyUSB0");
  // Line one of the lock is the process number and line two the program; the third line does not
  // appear in the hint.
  WriteBytes(lock, "4242\nminicom\nbench-pc\n");

  EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::HeldByAnotherProgram, {}, lock)),
            Lines{"Hint: another program holds the port (lock file " + lock +
                  ": process 4242, minicom). Close that program, then press [Set Port]"});
  // A lock path with no file behind it still names the file but no holder.
  const std::string gone = folder.File("LCK..ttyUSB1");  // removed after it was found
  EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::HeldByAnotherProgram, {}, gone)),
            Lines{"Hint: another program holds the port (lock file " + gone + "). Close that program, then press [Set Port]"});
  // With no lock file the hint only says the port is busy.
  EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::HeldByAnotherProgram, {}, {})),
            Lines{"Hint: the port is busy: another program has it open. Close that program, then press [Set Port]"});
}

TEST(PortTroubleHintsTest, GoneAndTheRest) {
  EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::Gone, {}, {})),
            Lines{"Hint: the device is not there (unplugged?). Plug the adapter in, or pick its port in [Set Port]"});
  EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::Other, {}, {})), Lines{});
}

// The built-in port note follows /dev/ttyS0 and /dev/ttyS11 but not /dev/ttyS alone, /dev/ttySAC0,
// USB or pseudo terminals; an empty device gives an empty line.
TEST(SilentPortLineTest, NamesTheDeviceAndWhatToCheck) {
  const std::string check = ", which opened but did not answer: is the board powered and linked at this port?";
  const std::string builtIn = " A built-in serial port with nothing attached opens but never answers.";
  struct Case {
    int number;
    std::string device;
    std::string line;
  };
  for (const Case& c : {
           Case{1, "/dev/ttyS0", "COM1 is /dev/ttyS0" + check + builtIn},
           Case{12, "/dev/ttyS11", "COM12 is /dev/ttyS11" + check + builtIn},
           Case{3, "/dev/ttyUSB0", "COM3 is /dev/ttyUSB0" + check},
           Case{2, "/dev/ttyS", "COM2 is /dev/ttyS" + check},
           Case{2, "/dev/ttySAC0", "COM2 is /dev/ttySAC0" + check},
           Case{4, "/dev/pts/7", "COM4 is /dev/pts/7" + check},
           Case{5, "", ""},  // a port that cannot name its device
       }) {
    EXPECT_EQ(SilentPortLine(c.number, c.device), c.line);
  }
}

// Blanks before the number are skipped and a second line adds the program's name; a number that is
// not all digits, eleven digits long, binary or absent gives no holder.
TEST(LockHolderTest, WhatALockFileSays) {
  struct Case {
    std::string content;
    std::string holder;
  };
  for (const Case& c : {
           Case{"      1227\n", "process 1227"},  // the classic ten-column form
           Case{"1227\nVantrel\nhost\nuuid\n", "process 1227, Vantrel"},
           Case{"1227", "process 1227"},
           Case{std::string("\xcb\x04\x00\x00", 4), ""},  // the number in binary
           Case{"", ""},
           Case{"12a4\nx\n", ""},
           Case{"12345678901\n", ""},
           Case{"7\nbad\x1b[2Jname\n", "process 7, bad?[2Jname"},
           Case{"7\n" + std::string(100, 'n') + "\n", "process 7, " + std::string(32, 'n')},
       }) {
    // A control byte in the name comes out as a question mark, a name is cut at 32 characters, and
    // the content is streamed to name a failing case.
    EXPECT_EQ(LockHolder(c.content), c.holder) << c.content;
  }
}

}  // namespace
}  // namespace vantrel
