// Whole re-flash exchanges with the simulator's boot loader through the
// loopback rig, with its faults, and the image files in a temporary folder.

#include "board/reflash.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "board/loopback_rig.h"
#include "../../support/scripted_file_dialogs.h"
#include "boardsim/boot_loader.h"
#include "../../support/hex_records.h"
#include "../../support/temp_folder.h"

namespace vantrel::loopback {
namespace {

using fixtures::HexFileOf;
using fixtures::ReadBytes;
using fixtures::WriteBytes;
using Kind = fakes::ScriptedMessages::Kind;
using Lines = std::vector<std::string>;

// A "fug.dat" from which every block of the images here differs.
const std::string kKeptFug = fixtures::HexFileOf({5});

constexpr const char* kRemoveRoms = "Before proceeding, make sure all ROM devices are removed\r\rContinue?";
constexpr const char* kInterrupted = "ERROR: Re-flash interrupted: the board stays in its boot loader";
constexpr const char* kNewReflash = "A new re-flash is needed: press [Re-Flash] again to send the whole firmware";
constexpr const char* kFugRemoved = "fug.dat removed: it no longer matches the board";

std::string Sent(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// Words of blocks numbered from 1: block b holds b*100, b*100+1, ...
HexWords Blocks(int count) {
  HexWords words;
  for (int b = 1; b <= count; ++b) {
    for (int i = 0; i < progBlkSize; ++i) words.push_back(static_cast<std::uint16_t>(b * 100 + i));
  }
  return words;
}

// The exchange of one block as the program sends it.
std::string BlockBytes(int address, const HexWords& words, std::size_t first) {
  std::string bytes = Sent({cmdBtInit, address & 0xFF, address >> 8});
  for (int packet = 0; packet < 8; ++packet) {
    bytes += Sent({cmdBtBuff});
    for (int i = 0; i < 4; ++i) {
      const std::uint16_t word = words[first + static_cast<std::size_t>(packet * 4 + i)];
      bytes += Sent({word & 0xFF, word >> 8});
    }
  }
  return bytes + Sent({cmdBtWrite, cmdBtVerify});
}

boardsim::BoardSettings WithFault(const char* fault) {
  boardsim::BoardSettings settings;
  EXPECT_EQ(boardsim::AddFault(fault, settings.faults), std::nullopt) << fault;
  return settings;
}

class ReflashTest : public LoopbackFixture {
 protected:
  void SetUp() override { Begin({}); }

  // A fresh rig whose board has a boot loader of these settings.
  void Begin(boardsim::BoardSettings settings, boardsim::BootLoaderSettings boot = {}) {
    Start(std::move(settings));
    auto loader = std::make_unique<boardsim::BootLoader>(boot);
    bootLoader = loader.get();
    rig().board.AddCommand(boardsim::kBootCode, std::move(loader));
    image = std::make_unique<FugImage>(folder.WithSeparator());
    reflash = std::make_unique<Reflash>(rig().cycle, *image);
    rig().driver.UseFileDialogs(dialogs);
    rig().cycle.AddTransaction(*reflash);
  }

  void DeveloperMode(const HexWords& firmware) {
    rig().window.developerMode = true;
    WriteBytes(image->DefaultFirmwarePath(), HexFileOf(firmware));
  }
  std::string ChosenFile(const HexWords& firmware) {
    const std::string path = folder.File("chosen.hex");
    WriteBytes(path, HexFileOf(firmware));
    dialogs.ExpectFile(path);
    return path;
  }
  // "Re-Flash" answered OK, and the exchange run to its end; `later` are the
  // dialogs that follow the confirmation.
  void FlashToTheEnd(std::initializer_list<Kind> later = {}) {
    rig().messages.Expect(Kind::OkCancel, true);
    for (Kind kind : later) rig().messages.Expect(kind);
    rig().Command([&] { return reflash->flashButtClick(); });
    ASSERT_TRUE(rig().RunUntilIdle(60s));
  }
  // The words the boot loader holds, from address 0 on.
  HexWords FlashedWords() const {
    HexWords words;
    for (const auto& [address, block] : bootLoader->Flashed()) {
      words.resize(static_cast<std::size_t>(address), iBlank16F);
      words.insert(words.end(), block.begin(), block.end());
    }
    return words;
  }
  bool FugExists() const { return std::filesystem::exists(image->FugFilePath()); }
  std::string FirmwareLine(int blocks) const {
    return "Firmware file " + image->DefaultFirmwarePath() + ": " + std::to_string(blocks) + " blocks to send";
  }
  // Hands the board's replies to the program one by one until it waits in
  // `state` with the reply to that state on the line, not yet received.
  void StepTo(int state) {
    while (rig().cycle.State() != state) {
      ASSERT_TRUE(rig().port.NextDue().has_value()) << "waiting in " << rig().cycle.State();
      const auto arrival = rig().port.Take();
      rig().driver.Received(
          std::string_view(reinterpret_cast<const char*>(arrival.bytes.data()), arrival.bytes.size()));
    }
    ASSERT_TRUE(rig().port.NextDue().has_value());
  }
  std::size_t LogCount(std::string_view line) {
    return static_cast<std::size_t>(std::count(rig().log.lines.begin(), rig().log.lines.end(), line));
  }

  fixtures::TempFolder folder;
  fakes::ScriptedFileDialogs dialogs;
  boardsim::BootLoader* bootLoader = nullptr;
  std::unique_ptr<FugImage> image;
  std::unique_ptr<Reflash> reflash;
};

TEST_F(ReflashTest, OneBlockGoesOutByteForByteEachAfterItsReply) {
  const HexWords words = Blocks(1);
  ChosenFile(words);
  FlashToTheEnd();

  const std::string expected = Sent({cmdBoot, cmdBtWTeep, 0x00, 0x00}) + BlockBytes(0, words, 0) +
                               Sent({cmdBtWTeep, 0x00, 0xFF, cmdBtExit}) + Sent({cmdInit});
  EXPECT_EQ(rig().port.sent, expected);
  EXPECT_EQ(FlashedWords(), words);
  EXPECT_EQ(rig().window.progressMaximum, 0);  // the last block's address
  EXPECT_EQ(rig().log.lines, (Lines{"Processing update data... >OK", "", "Upgrading CPU operating system... >OK", "",
                                    "", "Query: PC Connect... >OK", "", "Software Version         = 23", ""}));
  EXPECT_EQ(rig().messages.shown, (Lines{kRemoveRoms}));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].fileName, "*.hex");
  EXPECT_EQ(dialogs.shown[0].defaultExtension, "hex");
  EXPECT_EQ(dialogs.shown[0].filter, "HEX Files|*.hex|All Files|*.*");
  EXPECT_FALSE(FugExists());  // outside developer mode
}

TEST_F(ReflashTest, ProgressCountsBlocksThenRunsByWordAddress) {
  HexWords words = Blocks(4);
  std::fill(words.begin() + 32, words.begin() + 64, iBlank16F);  // a blank block is skipped
  ChosenFile(words);
  rig().messages.Expect(Kind::OkCancel, true);
  rig().Command([&] { return reflash->flashButtClick(); });
  EXPECT_EQ(rig().window.progressMaximum, 3);  // blocks to send

  while (!rig().cycle.IsIdle()) rig().Run(10ms);
  EXPECT_EQ(rig().window.progressMaximum, 96);  // the last block's address
  EXPECT_EQ(rig().window.progressPosition, 96);
  EXPECT_EQ(rig().window.timerInterval, kReflashRestartMs);
  EXPECT_EQ(bootLoader->Flashed().count(32), 0u);
  EXPECT_EQ(bootLoader->EepromWrites(), (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0, 0}, {0, 0xFF}}));
  ASSERT_TRUE(rig().RunUntilIdle());
  EXPECT_EQ(rig().window.timerInterval, 200);
}

TEST_F(ReflashTest, FailedVerifyOfTheSecondOfThreeBlocksExitsAndDeletesFugDat) {
  boardsim::BootLoaderSettings boot;
  boot.failVerifyOfBlock = 2;
  Begin({}, boot);
  DeveloperMode(Blocks(3));
  WriteBytes(image->FugFilePath(), HexFileOf({5}));  // every block differs
  FlashToTheEnd({Kind::Error});                      // "FUG file deleted"

  EXPECT_EQ(bootLoader->BlocksStarted(), 2u);  // the third never went
  EXPECT_TRUE(rig().port.sent.ends_with(Sent({cmdBtVerify, cmdBtExit})));
  EXPECT_EQ(rig().log.lines, (Lines{"Processing update data... >OK", "", FirmwareLine(3),
                                    "Upgrading CPU operating system...", "ERROR: Re-flash procedure failed",
                                    kNewReflash, "", ""}));
  EXPECT_EQ(rig().messages.shown.back(), "FUG file deleted");
  EXPECT_FALSE(FugExists());
  EXPECT_FALSE(rig().window.timerEnabled);  // no PC Connect after a failure
}

TEST_F(ReflashTest, DeveloperModeSavesFugDatAndTheSameFileThenFindsNothingNew) {
  DeveloperMode(Blocks(2));
  FlashToTheEnd();
  EXPECT_EQ(ReadBytes(image->FugFilePath()), HexFileOf(Blocks(2)));
  EXPECT_TRUE(dialogs.shown.empty());

  rig().log.Clear();
  const std::size_t sentBefore = rig().port.sent.size();
  rig().messages.Expect(Kind::Information);
  rig().Command([&] { return reflash->flashButtClick(); });
  EXPECT_EQ(rig().log.lines, (Lines{"Processing update data... >FAIL", "", "Re-flash procedure cancelled"}));
  EXPECT_EQ(rig().port.sent.size(), sentBefore);
}

TEST_F(ReflashTest, CancelledDialogsSendNothing) {
  dialogs.ExpectCancel();
  rig().Command([&] { return reflash->flashButtClick(); });
  EXPECT_EQ(rig().log.lines, (Lines{"Processing update data..."}));

  ChosenFile(Blocks(1));
  rig().messages.Expect(Kind::OkCancel, false);
  rig().Command([&] { return reflash->flashButtClick(); });
  EXPECT_TRUE(rig().port.sent.empty());
  ExpectIdle();
}

TEST_F(ReflashTest, UnusableFileIsReportedAndNothingSent) {
  const std::string path = folder.File("bad.hex");
  WriteBytes(path, ":0400000001\r\n");
  dialogs.ExpectFile(path);
  rig().messages.Expect(Kind::Error);
  rig().Command([&] { return reflash->flashButtClick(); });
  EXPECT_EQ(rig().log.lines, (Lines{"Processing update data... >FAIL", "", "ERROR: Hex file data error",
                                    "bad.hex line 1: byte count 04 needs 19 characters, the line has 11"}));
  EXPECT_EQ(rig().messages.shown.back(), "ERROR: Hex file data error");
  EXPECT_TRUE(rig().port.sent.empty());
}

TEST_F(ReflashTest, ClosedPortOrRunningCommandStartsNothing) {
  rig().port.open = false;
  rig().Command([&] { return reflash->flashButtClick(); });
  EXPECT_EQ(rig().log.lines, (Lines{kPortNotActive}));
  rig().port.open = true;
  rig().Command([&] { return rig().cycle.modeButtClick(); });
  rig().Command([&] { return reflash->flashButtClick(); });  // silently refused
  EXPECT_EQ(dialogs.shown.size(), 0u);
  ASSERT_TRUE(rig().RunUntilIdle());
}

TEST_F(ReflashTest, TwoBytesInAOneByteStateAreAnInvalidReply) {
  Begin(WithFault("double-reply"));
  ChosenFile(Blocks(1));
  FlashToTheEnd();
  EXPECT_EQ(rig().log.lines.at(4), "ERROR: Received invalid data at index: 100");
  EXPECT_EQ(rig().port.sent, Sent({cmdBoot, cmdStop}));
}

TEST_F(ReflashTest, WrongReplyGoesTheInvalidReplyWayAndLeavesFugDat) {
  Begin(WithFault("wrong-first-byte=9"));
  DeveloperMode(Blocks(1));
  WriteBytes(image->FugFilePath(), kKeptFug);
  FlashToTheEnd();
  EXPECT_EQ(rig().log.lines.at(5), "ERROR: Received invalid data at index: 100");
  EXPECT_EQ(rig().port.sent, Sent({cmdBoot, cmdStop}));
  EXPECT_EQ(ReadBytes(image->FugFilePath()), kKeptFug);
}

TEST_F(ReflashTest, SilenceOrHangUpMidTransferEndsByTimeOutAndRemovesFugDat) {
  struct Case {
    const char* name;
    boardsim::BoardSettings board;
    boardsim::BootLoaderSettings boot;
    int state;
  };
  boardsim::BootLoaderSettings silentFromBlock2;
  silentFromBlock2.silentFromBlock = 2;
  // Boot start, EEPROM write and operands: 3 bytes; a block: 12 more.
  const Case cases[] = {
      {"silent from block 2", {}, silentFromBlock2, 103},
      {"hang-up inside block 2", WithFault("hangup-after=19"), {}, 104},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin(c.board, c.boot);
    DeveloperMode(Blocks(3));
    WriteBytes(image->FugFilePath(), kKeptFug);
    FlashToTheEnd();  // the log advises; no box about PC Connect
    const std::string timedOut = "ERROR: Communications reception timed out at index: " + std::to_string(c.state);
    const auto at = std::find(rig().log.lines.begin(), rig().log.lines.end(), timedOut);
    ASSERT_NE(at, rig().log.lines.end());
    EXPECT_EQ(Lines(at, rig().log.lines.end()), (Lines{timedOut, kInterrupted, kNewReflash, kFugRemoved, ""}));
    EXPECT_FALSE(FugExists());
    CheckBoard();
  }
}

// Every way a transfer can end but success, at every step: once the first
// block has gone, "fug.dat" is gone and the log says the board needs a new
// re-flash; before that, both stay as they were.
TEST_F(ReflashTest, InterruptedAtEveryStepRemovesFugDatOnceABlockHasGone) {
  enum class End { TimeOut, WrongReply, Stop, Close, HangUp };
  const std::pair<End, const char*> ends[] = {{End::TimeOut, "time-out"},    {End::WrongReply, "wrong reply"},
                                              {End::Stop, "Stop"},           {End::Close, "close"},
                                              {End::HangUp, "hang-up"}};
  for (const auto& [end, endName] : ends) {
    for (int state = kStateReflashFirst; state <= kStateReflashLast; ++state) {
      if (state == 111) continue;  // only after a failed verify
      SCOPED_TRACE(std::string(endName) + " in state " + std::to_string(state));
      Begin({});
      DeveloperMode(Blocks(3));
      WriteBytes(image->FugFilePath(), kKeptFug);
      rig().messages.Expect(Kind::OkCancel, true);
      rig().Command([&] { return reflash->flashButtClick(); });
      StepTo(state);
      if (HasFatalFailure()) return;

      const bool blockGone = state >= 103;
      // Waiting for the operands of an EEPROM write, the boot loader takes the
      // Stop code for the first one; only the answer already on its way, if
      // not lost, ends the Stop.
      const bool stopUnanswered = (state == 101 || state == 108) && end == End::WrongReply;
      // A Stop or close there gets only that answer, which is no 4: the Stop
      // fails, and the window waits for a close of its own.
      const bool stopRefused = (state == 101 || state == 108) && (end == End::Stop || end == End::Close);
      if (stopUnanswered) rig().messages.Expect(Kind::Message);  // the Stop times out
      const std::size_t linesBefore = rig().log.lines.size();
      bool closeRefused = false;
      switch (end) {
        case End::TimeOut:
          rig().port.Take();  // the reply is lost on the line
          if (!blockGone) rig().messages.Expect(Kind::Message);  // try PC Connect
          break;
        case End::WrongReply:
          rig().port.Take();
          rig().driver.Received(state == 107 ? Sent({0xEE, 0x0F}) : Sent({0xEE}));
          break;
        case End::Stop: rig().Command([&] { return rig().cycle.stopButtClick(); }); break;
        case End::Close:
          rig().window.closeQuery = [this] { return rig().driver.CloseQuery(); };
          closeRefused = !rig().driver.CloseQuery();
          break;
        case End::HangUp:
          rig().port.Take();
          rig().port.open = false;
          rig().port.hungUp = true;
          rig().driver.PortLost();
          if (!blockGone) rig().messages.Expect(Kind::Message);
          break;
      }
      ASSERT_TRUE(rig().RunUntilIdle());
      rig().Run(1s);  // a close still due happens

      const Lines added(rig().log.lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), rig().log.lines.end());
      const std::size_t interrupted = static_cast<std::size_t>(std::count(added.begin(), added.end(), kInterrupted));
      EXPECT_EQ(interrupted, blockGone ? 1u : 0u);
      EXPECT_EQ(LogCount(kNewReflash), blockGone ? 1u : 0u);
      EXPECT_EQ(LogCount(kFugRemoved), blockGone ? 1u : 0u);
      EXPECT_EQ(FugExists(), !blockGone);
      if (!blockGone) {
        EXPECT_EQ(ReadBytes(image->FugFilePath()), kKeptFug);
      }
      if (end == End::Close) {
        EXPECT_TRUE(closeRefused);  // the board is stopped first
        EXPECT_EQ(rig().window.closed, !stopRefused);
      }
      EXPECT_EQ(LogCount("ERROR: Received invalid data at index: 1150"), stopRefused ? 1u : 0u);
      const bool adviceBox = stopUnanswered || (!blockGone && (end == End::TimeOut || end == End::HangUp));
      EXPECT_EQ(rig().messages.shown.size(), adviceBox ? 2u : 1u);  // the confirmation, and that advice
      EXPECT_EQ(bootLoader->Exits(), state == 110 ? 1u : 0u);  // 110 waits for the answer to the exit
      CheckBoard();
      if (HasFailure()) return;
    }
  }
}

// The roll-back the interruption used to spoil: with "fug.dat" gone, the old
// firmware goes out whole and becomes "fug.dat" again.
TEST_F(ReflashTest, AfterAnInterruptionTheOldFirmwareGoesOutWhole) {
  const HexWords oldFirmware = Blocks(2);
  DeveloperMode(Blocks(3));
  WriteBytes(image->FugFilePath(), HexFileOf(oldFirmware));
  rig().messages.Expect(Kind::OkCancel, true);
  rig().Command([&] { return reflash->flashButtClick(); });
  StepTo(104);
  rig().Command([&] { return rig().cycle.stopButtClick(); });
  ASSERT_TRUE(rig().RunUntilIdle());
  EXPECT_FALSE(FugExists());

  rig().log.Clear();
  WriteBytes(image->DefaultFirmwarePath(), HexFileOf(oldFirmware));
  FlashToTheEnd();
  EXPECT_EQ(rig().log.lines.at(2), FirmwareLine(2));
  EXPECT_EQ(FlashedWords(), oldFirmware);
  EXPECT_EQ(ReadBytes(image->FugFilePath()), HexFileOf(oldFirmware));
}

TEST_F(ReflashTest, RefusedFirmwareFileIsNamedInTheLogWithItsLine) {
  DeveloperMode(Blocks(1));
  std::string text = ReadBytes(image->DefaultFirmwarePath());
  text.insert(0, fixtures::HexRecord(0x00, 0x0001, {1, 2}) + "\r\n");
  WriteBytes(image->DefaultFirmwarePath(), text);
  rig().messages.Expect(Kind::Error);
  rig().Command([&] { return reflash->flashButtClick(); });
  EXPECT_EQ(rig().log.lines, (Lines{"Processing update data... >FAIL", "", "ERROR: Hex file data error",
                                    "firmware.hex line 1: odd byte address 0001"}));
  EXPECT_TRUE(rig().port.sent.empty());
}

// The verify status, played by hand: only 0xF0 fails.
TEST(ReflashVerifyStatus, EveryStatusButF0CountsAsVerified) {
  for (int status : {0x0F, 0x00, 0x03, 0xEF, 0xF1, 0xFF, 0xF0}) {
    SCOPED_TRACE(status);
    fakes::BoardRig rig;
    fakes::ScriptedFileDialogs dialogs;
    FugImage image{std::string()};  // the blocks are given: no file is read
    image.progList = FillListTo32(32, Blocks(1));
    Reflash reflash(rig.cycle, image);
    rig.driver.UseFileDialogs(dialogs);
    rig.cycle.AddTransaction(reflash);
    rig.Command([&] { return rig.steps.Begin(cmdBoot, kStateReflashFirst, "Upgrading CPU operating system..."); });

    const std::map<int, std::string> replies = {
        {100, Sent({0x00})}, {101, Sent({0x05})}, {102, Sent({0x05})}, {103, Sent({0x00})},
        {104, Sent({0x01})}, {105, Sent({0x01})}, {106, Sent({0x02})}, {107, Sent({0x03, status})},
        {108, Sent({0x05})}, {109, Sent({0x05})}, {110, Sent({0x06})}, {111, Sent({0x06})}};
    std::vector<int> states;
    while (rig.cycle.State() != kStateIdle && states.size() < 100) {
      states.push_back(rig.cycle.State());
      rig.Receive(replies.at(rig.cycle.State()));
    }
    const bool verified = status != bootNotVerified;
    EXPECT_EQ(states.back(), verified ? 110 : 111);
    EXPECT_EQ(rig.cycle.InitTestDue(), verified);
    EXPECT_EQ(rig.port.sent.back(), static_cast<char>(cmdBtExit));
  }
}

}  // namespace
}  // namespace vantrel::loopback
