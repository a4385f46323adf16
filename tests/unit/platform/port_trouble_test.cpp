// Telling port troubles apart, finding the lock file that holds a port, and
// the retries on a device whose permissions come a moment after it appears.

#include "platform/port_trouble.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using fixtures::TempFolder;
using fixtures::WriteBytes;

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
  EXPECT_EQ(FindPortLockFile(first.File("ttyFAKE"), {first.Path()}), fs::path());
}

// A device whose opens answer from a script; it counts the time waited.
class ScriptedDevice final : public DeviceOpener {
 public:
  ScriptedDevice(double age, std::deque<OpenAttempt> answers) : age_(age), answers_(std::move(answers)) {}

  OpenAttempt TryOpen() override {
    ++tries;
    if (answers_.size() > 1) {
      const OpenAttempt answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    return answers_.front();  // the last answer holds from then on
  }
  double SecondsSinceDeviceAppeared() override { return age_ + waited / 1000.0; }
  void Wait(int milliseconds) override { waited += milliseconds; }

  int tries = 0;
  int waited = 0;

 private:
  double age_;
  std::deque<OpenAttempt> answers_;
};

constexpr OpenAttempt kOpened{true, PortTrouble::None};
constexpr OpenAttempt kDenied{false, PortTrouble::PermissionDenied};

TEST(OpenAllowingLatePermissionTest, ANewDeviceGetsItsPermissionLate) {
  ScriptedDevice device(0.3, {kDenied, kDenied, kDenied, kDenied, kOpened});
  EXPECT_TRUE(OpenAllowingLatePermission(device).opened);
  EXPECT_EQ(device.tries, 5);
  EXPECT_EQ(device.waited, 400);
}

TEST(OpenAllowingLatePermissionTest, ANewDeviceThatStaysDeniedIsTriedForTwoSeconds) {
  ScriptedDevice device(1.9, {kDenied});
  const OpenAttempt attempt = OpenAllowingLatePermission(device);
  EXPECT_FALSE(attempt.opened);
  EXPECT_EQ(attempt.trouble, PortTrouble::PermissionDenied);
  EXPECT_EQ(device.waited, 2000);
  EXPECT_EQ(device.tries, 21);
}

TEST(OpenAllowingLatePermissionTest, NoRetriesForAnOldDeviceOrAnotherTrouble) {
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
    OpenAllowingLatePermission(device);
    EXPECT_EQ(device.tries, c.tries);
  }
}

}  // namespace
}  // namespace vantrel
