// Whole re-flash exchanges with the simulator's boot loader through the
// loopback rig, with its faults, and the image files in a temporary folder.

#include "board/reflash.h"

#include <filesystem>
#include <map>
#include <memory>

#include "board/loopback_rig.h"
#include "board/scripted_file_dialogs.h"
#include "boardsim/boot_loader.h"
#include "firmware/hex_records.h"
#include "platform/temp_folder.h"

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
    image = std::make_unique<FugImage>(rig().messages);
    image->sFilePath = folder.WithSeparator();
    reflash = std::make_unique<Reflash>(rig().cycle, *image, dialogs);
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
    reflash->flashButtClick();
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
  reflash->flashButtClick();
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
  EXPECT_EQ(rig().log.lines, (Lines{"Processing update data... >OK", "", "Upgrading CPU operating system...",
                                    "ERROR: Re-flash procedure failed", "", ""}));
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
  reflash->flashButtClick();
  EXPECT_EQ(rig().log.lines, (Lines{"Processing update data... >FAIL", "", "Re-flash procedure cancelled"}));
  EXPECT_EQ(rig().port.sent.size(), sentBefore);
}

TEST_F(ReflashTest, CancelledDialogsSendNothing) {
  dialogs.ExpectCancel();
  reflash->flashButtClick();
  EXPECT_EQ(rig().log.lines, (Lines{"Processing update data..."}));

  ChosenFile(Blocks(1));
  rig().messages.Expect(Kind::OkCancel, false);
  reflash->flashButtClick();
  EXPECT_TRUE(rig().port.sent.empty());
  ExpectIdle();
}

TEST_F(ReflashTest, UnusableFileIsReportedAndNothingSent) {
  const std::string path = folder.File("bad.hex");
  WriteBytes(path, ":0400000001\r\n");
  dialogs.ExpectFile(path);
  rig().messages.Expect(Kind::Error);
  reflash->flashButtClick();
  EXPECT_EQ(rig().log.lines, (Lines{"Processing update data... >FAIL", "", "ERROR: Hex file data error"}));
  EXPECT_EQ(rig().messages.shown.back(), "ERROR: Hex file data error");
  EXPECT_TRUE(rig().port.sent.empty());
}

TEST_F(ReflashTest, ClosedPortOrRunningCommandStartsNothing) {
  rig().port.open = false;
  reflash->flashButtClick();
  EXPECT_EQ(rig().log.lines, (Lines{kPortNotActive}));
  rig().port.open = true;
  rig().cycle.modeButtClick();
  reflash->flashButtClick();  // silently refused
  EXPECT_EQ(dialogs.shown.size(), 0u);
  ASSERT_TRUE(rig().RunUntilIdle());
}

TEST_F(ReflashTest, TwoBytesInAOneByteStateWaitForTheTimeOut) {
  Begin(WithFault("double-reply"));
  ChosenFile(Blocks(1));
  FlashToTheEnd({Kind::Message});
  EXPECT_EQ(rig().log.lines.at(4), "ERROR: Communications reception timed out at index: 100");
  EXPECT_EQ(rig().port.sent, Sent({cmdBoot}));
}

TEST_F(ReflashTest, WrongReplyGoesTheInvalidReplyWayAndLeavesFugDat) {
  Begin(WithFault("wrong-first-byte=9"));
  DeveloperMode(Blocks(1));
  WriteBytes(image->FugFilePath(), kKeptFug);
  FlashToTheEnd();
  EXPECT_EQ(rig().log.lines.at(4), "ERROR: Received invalid data at index: 100");
  EXPECT_EQ(rig().port.sent, Sent({cmdBoot, cmdStop}));
  EXPECT_EQ(ReadBytes(image->FugFilePath()), kKeptFug);
}

TEST_F(ReflashTest, SilenceOrHangUpMidTransferEndsByTimeOutAndLeavesFugDat) {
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
    FlashToTheEnd({Kind::Message});
    EXPECT_EQ(std::count(rig().log.lines.begin(), rig().log.lines.end(),
                         "ERROR: Communications reception timed out at index: " + std::to_string(c.state)),
              1);
    EXPECT_EQ(ReadBytes(image->FugFilePath()), kKeptFug);
    CheckBoard();
  }
}

// The verify status, played by hand: only 0xF0 fails.
TEST(ReflashVerifyStatus, EveryStatusButF0CountsAsVerified) {
  for (int status : {0x0F, 0x00, 0x03, 0xEF, 0xF1, 0xFF, 0xF0}) {
    SCOPED_TRACE(status);
    fakes::BoardRig rig;
    rig.messages.permissive = true;
    fakes::ScriptedFileDialogs dialogs;
    FugImage image(rig.messages);
    image.progList = FillListTo32(32, Blocks(1));
    Reflash reflash(rig.cycle, image, dialogs);
    rig.cycle.AddTransaction(reflash);
    rig.cycle.PrepareForComs(cmdBoot, kStateReflashFirst, "Upgrading CPU operating system...");

    const std::map<int, std::string> replies = {
        {100, Sent({0x00})}, {101, Sent({0x05})}, {102, Sent({0x05})}, {103, Sent({0x00})},
        {104, Sent({0x01})}, {105, Sent({0x01})}, {106, Sent({0x02})}, {107, Sent({0x03, status})},
        {108, Sent({0x05})}, {109, Sent({0x05})}, {110, Sent({0x06})}, {111, Sent({0x06})}};
    std::vector<int> states;
    while (rig.cycle.iRZindex != kStateIdle && states.size() < 100) {
      states.push_back(rig.cycle.iRZindex);
      rig.Receive(replies.at(rig.cycle.iRZindex));
    }
    const bool verified = status != bootNotVerified;
    EXPECT_EQ(states.back(), verified ? 110 : 111);
    EXPECT_EQ(rig.cycle.bInitTest, verified);
    EXPECT_EQ(rig.port.sent.back(), static_cast<char>(cmdBtExit));
  }
}

}  // namespace
}  // namespace vantrel::loopback
