// Boards that talk too much, scripted on the simulator's board through the
// loopback rig at the speed of a 19200 baud line: each command still ends
// within a bound of its own, whatever the board goes on sending.

#include "board/loopback_rig.h"
#include "board/ram_test.h"
#include "board/rom_read.h"
#include "board/stand_in_microcode.h"
#include "test_chips.h"

namespace vantrel::loopback {
namespace {

using Lines = std::vector<std::string>;
using boardsim::Bytes;

// A command of the board that answers the command byte and each byte after
// it as scripted, then sends `stream`, again and again when it `repeats`. A
// chatty board streams past the stop code; another one honours it.
struct Script {
  std::vector<Bytes> replies;
  Bytes stream;
  bool ignoresStop = true;
  bool repeats = true;
};

class ScriptedCommand final : public boardsim::CommandHandler {
 public:
  explicit ScriptedCommand(Script script) : script_(std::move(script)) {}

  std::string Name() const override { return "scripted command"; }
  boardsim::Step Start() override {
    next_ = 0;
    return Next();
  }
  boardsim::Step Receive(std::uint8_t byte) override {
    if (next_ < script_.replies.size()) return Next();
    if (byte == boardsim::kStopCode && !script_.stream.empty() && script_.ignoresStop) return {};
    return {{}, boardsim::Step::Outcome::NotExpected};
  }
  Bytes MoreStream() override { return script_.repeats ? script_.stream : Bytes{}; }

 private:
  boardsim::Step Next() {
    boardsim::Step step{script_.replies[next_++]};
    if (next_ == script_.replies.size()) {
      if (script_.stream.empty()) {
        step.outcome = boardsim::Step::Outcome::Finished;
      } else {
        step.streamPause = boardsim::kStreamSettle;
        step.stream = script_.stream;
      }
    }
    return step;
  }

  Script script_;
  std::size_t next_ = 0;
};

enum class Command { PcConnect, RomRead, RamTest, Stop };

struct Case {
  const char* name;
  Command command;
  std::uint8_t code;  // the command the script replaces
  Script script;
  Lines lastLines;                // the log ends with these
  std::chrono::milliseconds bound;  // from the click to idle
  // At line speed, or with replies at once (a reply and the bytes behind it
  // in one arrival).
  bool paced = true;
};

const Bytes kWord{0x8C, 0x80};
// The read's parameters: three of two bytes, then the start-bank flag.
const std::vector<Bytes> kReadAcknowledgements{{2}, {}, {2}, {}, {2}, {}, {2}, {2}};
const std::vector<Bytes> kWrongLastAcknowledgement{{2}, {}, {2}, {}, {2}, {}, {2}, {0x82, 0x8C, 0x80, 0x8C, 0x80}};
const std::string kInvalid1150 = "ERROR: Received invalid data at index: 1150";
const std::string kStopAgain = "Trying to stop operating hardware functions... >FAIL";

class ChattyBoardLoopbackTest : public LoopbackFixture {
 protected:
  void Click(Command command) {
    rig().Command([&] {
      switch (command) {
        case Command::PcConnect: return rig().cycle.modeButtClick();
        case Command::RomRead:
          return romRead->StartROMread(fakes::ReadChip(0x400, 16, 0, 0, false, false, "67", ""), VoltageCheck{});
        case Command::RamTest: return ramTest->WDbuttClick(fakes::RamChip(0x10, 0x10), false, VoltageCheck{});
        case Command::Stop: return rig().cycle.stopButtClick();
      }
      return Effects{};
    });
  }

  fakes::StandInMicrocode microcode;
  std::optional<RomRead> romRead;
  std::optional<RamTest> ramTest;
};

TEST_F(ChattyBoardLoopbackTest, EveryCommandEndsInItsBoundWhateverTheBoardSends) {
  const Case cases[] = {
      {"endless status bytes",
       Command::RamTest,
       cmdDATAchk,
       {{{3}, {3}, {3}, {3}}, {0xF0}},
       {"Writing: 0", "", "ERROR: Received invalid data at index: 1124", "", kStopAgain, "", kInvalid1150, ""},
       std::chrono::milliseconds(2600)},
      {"a stream after the stop",
       Command::RomRead,
       cmdROMrd,
       {kReadAcknowledgements, kWord},
       {"16 words, no comparison data to mark them OK or Fail",
        "WARNING: all 16 words read 232: the socket may be empty, or the chip sits at another address", "",
        "ERROR: Received invalid data at index: 1106", "", kStopAgain, "", kInvalid1150, ""},
       std::chrono::milliseconds(4600)},
      {"a fixed-size reply with extra bytes",
       Command::PcConnect,
       cmdInit,
       {{{1, 23, 1}}, {}},
       {"Query: PC Connect... >FAIL", "", "ERROR: Received invalid data at index: 10", "",
        "Trying to stop operating hardware functions... >OK", "", ""},
       std::chrono::milliseconds(600),
       false},
      {"a fixed-size reply in endless noise",
       Command::PcConnect,
       cmdInit,
       {{{1, 23, 0x55}}, {0x55}},
       {"Query: PC Connect... >FAIL", "", "ERROR: Received invalid data at index: 10", "", kStopAgain, "",
        kInvalid1150, ""},
       std::chrono::milliseconds(600),
       false},
      {"a wrong acknowledgement with words behind it",
       Command::RomRead,
       cmdROMrd,
       {kWrongLastAcknowledgement, kWord, false},
       {"Cmd: Read ROM... >FAIL", "", "ERROR: Received invalid data at index: 1104", "",
        "Trying to stop operating hardware functions... >OK", "", ""},
       std::chrono::milliseconds(600),
       false},
      {"a Stop answered with another byte",
       Command::Stop,
       cmdStop,
       {{{7}}, {}},
       {"Cmd: Stop all... >FAIL", "", kInvalid1150, ""},
       std::chrono::milliseconds(600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({}, boardsim::LineSettings{c.paced, boardsim::kDefaultLatency});
    romRead.emplace(rig().cycle, microcode);
    ramTest.emplace(rig().cycle);
    rig().cycle.AddTransaction(*romRead);
    rig().cycle.AddTransaction(*ramTest);
    rig().board.AddCommand(c.code, std::make_unique<ScriptedCommand>(c.script));

    Click(c.command);
    const auto start = rig().now;
    // The board may talk on after the command: wait for the cycle, not the line.
    while (!(rig().cycle.IsIdle() && !rig().window.timerEnabled) && rig().now - start < std::chrono::seconds(20)) {
      rig().Run(std::chrono::milliseconds(10));
    }
    EXPECT_LE(rig().now - start, c.bound);
    ASSERT_GE(rig().log.lines.size(), c.lastLines.size());
    EXPECT_EQ(Lines(rig().log.lines.end() - static_cast<std::ptrdiff_t>(c.lastLines.size()), rig().log.lines.end()),
              c.lastLines);
    // The board talks on, and the idle program does not answer it.
    const std::string sent = rig().port.sent;
    rig().Run(std::chrono::seconds(1));
    EXPECT_EQ(rig().port.sent, sent);
    CheckBoard();
  }
}

// The RAM test takes the status bytes of its two passes and the end mark; a
// status byte more is invalid data, however the passes would have ended.
TEST_F(ChattyBoardLoopbackTest, TheRamTestTakesTheStatusBytesOfItsPassesAndNoMore) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full");
    Start({});
    ramTest.emplace(rig().cycle);
    rig().cycle.AddTransaction(*ramTest);
    Bytes passes;
    const int registers = reduced ? 9 : 16;
    for (int i = 0; i < 2 * 2 * registers; ++i) passes.push_back(static_cast<std::uint8_t>(i % 2 ? 0x01 : 0xF1));
    passes.push_back(0x02);  // one more
    passes.push_back(0xC0);
    rig().board.AddCommand(cmdDATAchk, std::make_unique<ScriptedCommand>(Script{{{3}, {3}, {3}, {3}}, passes, false, false}));
    rig().Command([&] { return ramTest->WDbuttClick(fakes::RamChip(0x10, 0x10), reduced, VoltageCheck{}); });
    rig().Run(std::chrono::seconds(2));
    ExpectIdle();
    EXPECT_EQ(std::count(rig().log.lines.begin(), rig().log.lines.end(), "Reading: 1   OK"), 2 * registers);
    EXPECT_EQ(std::count(rig().log.lines.begin(), rig().log.lines.end(),
                         "ERROR: Received invalid data at index: 1124"), 1);
    EXPECT_EQ(std::count(rig().log.lines.begin(), rig().log.lines.end(), "Reading: 2   OK"), 0);
    CheckBoard();
  }
}

}  // namespace
}  // namespace vantrel::loopback
