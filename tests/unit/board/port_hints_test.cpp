// The hint lines after "ERROR: Communication port not active", and the
// program named by a lock file.

#include "board/port_hints.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

namespace vantrel {
namespace {

using Lines = std::vector<std::string>;

// Checks the text shown when a serial port cannot be used: the hint lines PortTroubleHints gives
// for each PortTrouble, the line SilentPortLine writes for a port that opened but stayed silent,
// and how LockHolder reads a lock file's contents. Failure fixes the device and the system's
// reason, so each case varies only the trouble, the group and the lock file path. These are the
// only fields the hints are expected to depend on.
PortOpenFailure Failure(PortTrouble trouble, const std::string& group, const std::string& lockFile) {
  return {"/dev/ttyUSB0", "the system's reason", group, trouble, lockFile};
}

TEST(PortTroubleHintsTest, PermissionDeniedSaysWhichGroupAndThatALogOutIsNeeded) {
  // The group the hint names is the failure's own group, except "root" and the empty group, which
  // both fall back to dialout.
  for (const auto& [group, joined] : {std::pair<std::string, std::string>{"dialout", "dialout"},
                                      {"uucp", "uucp"},
                                      {"root", "dialout"},  // a device only root may use: the usual group
                                      {"", "dialout"}}) {
    // The log-out line is the same for every group and always comes second.
    EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::PermissionDenied, group, {})),
              (Lines{"Hint: your user may not use this port. Join the group " + joined + ": sudo usermod -aG " + joined +
                         " $USER",
                     "Hint: a new group counts from the next log-in: log out and in again, then press [Set Port]"}));
  }
}

TEST(PortTroubleHintsTest, HeldByAnotherProgramNamesItsLockFileAndTheProgram) {
  fixtures::TempFolder folder;
  const std::string lock = folder.File("LCK..ttyUSB0");
  // The lock file holds a process number, a program name and a host. The hint quotes the number
  // and the name but not the host.
  fixtures::WriteBytes(lock, "4242\nminicom\nbench-pc\n");

  EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::HeldByAnotherProgram, {}, lock)),
            Lines{"Hint: another program holds the port (lock file " + lock +
                  ": process 4242, minicom). Close that program, then press [Set Port]"});
  // This path is never written, so the hint keeps the lock file's path and drops the holder part.
  const std::string gone = folder.File("LCK..ttyUSB1");  // removed after it was found
  EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::HeldByAnotherProgram, {}, gone)),
            Lines{"Hint: another program holds the port (lock file " + gone + "). Close that program, then press [Set Port]"});
  // With no lock file at all, a generic busy line stands in for the lock file line.
  EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::HeldByAnotherProgram, {}, {})),
            Lines{"Hint: the port is busy: another program has it open. Close that program, then press [Set Port]"});
}

TEST(PortTroubleHintsTest, GoneAndTheRest) {
  EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::Gone, {}, {})),
            Lines{"Hint: the device is not there (unplugged?). Plug the adapter in, or pick its port in [Set Port]"});
  // Any trouble outside the three named kinds gets no hint lines, so the caller adds nothing after
  // its own line.
  EXPECT_EQ(PortTroubleHints(Failure(PortTrouble::Other, {}, {})), Lines{});
}

TEST(SilentPortLineTest, NamesTheDeviceAndWhatToCheck) {
  // Every line that names a device ends with this question; only some devices also get the
  // built-in note.
  const std::string check = ", which opened but did not answer: is the board powered and linked at this port?";
  const std::string builtIn = " A built-in serial port with nothing attached opens but never answers.";
  struct Case {
    int number;
    std::string device;
    std::string line;
  };
  // The built-in note goes only to /dev/ttyS followed by digits: the bare /dev/ttyS, /dev/ttySAC0
  // and /dev/pts/7 miss it. An empty device name gives an empty line, not one naming COM5.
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

TEST(LockHolderTest, WhatALockFileSays) {
  struct Case {
    std::string content;
    std::string holder;
  };
  // The empty result means "no holder known". It is expected for binary content, empty content, a
  // number with letters in it ("12a4") and eleven digits. A control character in the name becomes
  // '?', and a 100-character name is cut to 32.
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
    // The raw content is printed beside a failure so the offending case can be seen.
    EXPECT_EQ(LockHolder(c.content), c.holder) << c.content;
  }
}

}  // namespace
}  // namespace vantrel
