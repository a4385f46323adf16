// "Read ROM" on the fakes, with the board's bytes cut by hand: the guards,
// the parameters sent, the header, the words and the end.

#include "board/rom_read.h"

#include "board/stand_in_microcode.h"
#include "command_cycle_fixture.h"
#include "test_chips.h"

namespace vantrel {
namespace {

using Lines = std::vector<std::string>;
using Kind = fakes::ScriptedMessages::Kind;
using Words = std::vector<std::uint16_t>;
// Ticks of a quiet line before the end of a read is judged.
constexpr int kQuiet = 2;

// Every chip here has model "67", and its third and fourth parameters are 0x230 and 0x230 << 6,
// which is 0x8C00; the first case of the parameter test shows them going out as 02 30 and 8C 00.
SelectedChip Chip(int start, int size, bool bankSwitchAtStart = false) {
  return fakes::ReadChip(start, size, 0x230, 0x230 << 6, bankSwitchAtStart, false, "67", "");
}

class RomReadTest : public CommandCycleFixture {
 protected:
  // Registering the read with the cycle means the bytes fed through rig.Receive are handed to it.
  RomReadTest() { rig.cycle.AddTransaction(romRead); }

  void Click(const SelectedChip& chip) {
    rig.Command([&] { return romRead.StartROMread(chip, VoltageCheck{}); });
  }
  // Starts a read of `chip` and acknowledges everything up to the words.
  void StartWords(const SelectedChip& chip) {
    Click(chip);
    // Five acknowledgement bytes of 2 carry the read through its parameter bytes to state 1105,
    // where the board streams words.
    for (int i = 0; i < 5; ++i) rig.Receive(Bytes({2}));
    ExpectRunning(1105);
    // The log is marked here, so NewLines returns only what the words and the end add.
    MarkLog();
  }

  // This is declared before romRead, which is built from it, because members are constructed in
  // declaration order.
  fakes::StandInMicrocode microcode;
  RomRead romRead{rig.cycle, microcode};
};

TEST_F(RomReadTest, SendsItsParametersHighByteFirstOneAcknowledgementAtATime) {
  struct Case {
    SelectedChip chip;
    std::string sent;
    std::string addressLine;
  };
  // The start goes out as two bytes: 0x10400 as 04 00 and 0x1FFF as 0F FF. The last byte carries
  // bankSwitchAtStart as 0 or 1.
  const Case cases[] = {
      {Chip(0x10400, 1024), Bytes({2, 0x04, 0x00, 0x02, 0x30, 0x8C, 0x00, 0}), "ROM Read Start Address:  = $10400"},
      {Chip(0x0000, 2048, true), Bytes({2, 0x00, 0x00, 0x02, 0x30, 0x8C, 0x00, 1}), "ROM Read Start Address:  = $00000"},
      {fakes::ReadChip(0x1FFF, 1, 0x1234, 0xABCD, false, false, "97", ""), Bytes({2, 0x0F, 0xFF, 0x12, 0x34, 0xAB, 0xCD, 0}),
       "ROM Read Start Address:  = $01FFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addressLine);
    rig.port.sent.clear();
    rig.log.Clear();
    Click(c.chip);
    // After the click only the first byte is out. Each acknowledgement then releases the next two
    // bytes, and finally the flag byte, so 1, 3, 5, 7 and 8 bytes have been sent. The fifth
    // acknowledgement closes the block.
    const std::size_t steps[] = {1, 3, 5, 7, 8};
    for (std::size_t sentSoFar : steps) {
      EXPECT_EQ(rig.port.sent, c.sent.substr(0, sentSoFar));
      rig.Receive(Bytes({2}));
    }
    EXPECT_EQ(rig.port.sent, c.sent);
    EXPECT_EQ(rig.log.lines, (Lines{"Phi voltage link in the GND position", "Cmd: Read ROM... >OK", "", "Calculator Model:        = HP-" + c.chip.sCalcModel,
                                    c.addressLine, ""}));
    ExpectRunning(1105);
    // Stop and the board's 4 return the cycle to idle, so the next case starts fresh.
    rig.Command([&] { return rig.cycle.stopButtClick(); });
    rig.Receive(Bytes({4}));
  }
}

TEST_F(RomReadTest, EveryTwoBytesAreAWordShownAtItsAddress) {
  StartWords(Chip(0x10400, 3));
  // Each big-endian pair is shifted right six bits. 8C 80 is 0x8C80, which gives 0x232. FF FF
  // gives 0x3FF, and 00 3F gives 0 because its low six bits are dropped.
  rig.Receive(Bytes({0x8C, 0x80, 0xFF, 0xFF, 0x00, 0x3F}));
  EXPECT_EQ(NewLines(), (Lines{"10400  232 op232", "10401  3FF op3FF", "10402  000 op000", "", "Success!", "",
                               "3 words, no comparison data to mark them OK or Fail"}));
  EXPECT_EQ(romRead.Words(), (Words{0x232, 0x3FF, 0x000}));
  // Once the last word is in, Stop is sent and the read waits in 1106 for the board's
  // acknowledgement.
  EXPECT_EQ(rig.port.sent.back(), cmdStop);
  ExpectRunning(1106);
}

TEST_F(RomReadTest, StreamsCutIntoOddPiecesLoseNoWord) {
  std::string stream;
  for (int word = 0; word < 40; ++word) {
    // Word 1 is 25 << 6 | 1 = 0x0641, which reads back as 0x019.
    const int aligned = (word * 25 % 1024) << 6 | word % 64;  // the low six bits mean nothing
    stream.push_back(static_cast<char>(aligned >> 8));
    stream.push_back(static_cast<char>(aligned & 0xFF));
  }
  Lines whole;
  // A piece size of 0 means the whole stream arrives at once. Its lines are the yardstick for
  // pieces of 1, 3 and 7 bytes, and the odd sizes split words across arrivals.
  for (std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{7}}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    StartWords(Chip(0x400, 40));
    if (piece == 0) {
      rig.Receive(stream);
      whole = NewLines();
    } else {
      for (std::size_t at = 0; at < stream.size(); at += piece) rig.Receive(stream.substr(at, piece));
      EXPECT_EQ(NewLines(), whole);
    }
    ASSERT_EQ(romRead.Words().size(), 40u);
    EXPECT_EQ(romRead.Words()[39], 0x3CF);  // 39 * 25 = 975
    // With no reference words the end asks whether to keep the words. Answering No means nothing
    // is created before the next case.
    rig.messages.Expect(Kind::YesNo, false);
    rig.Receive(Bytes({4}));
    rig.Ticks(kQuiet);
  }
  EXPECT_EQ(whole.at(1), "0401  019 op019");
}

TEST_F(RomReadTest, AChipOfNoWordsEndsAtTheFirstPair) {
  StartWords(Chip(0x400, 0));
  // A lone byte is not yet a pair, so nothing is logged.
  rig.Receive(Bytes({0x8C}));
  EXPECT_TRUE(NewLines().empty());
  // The completed pair ends a read of zero words, and it is not kept as a word.
  rig.Receive(Bytes({0x80, 0x11, 0x22}));
  EXPECT_EQ(NewLines(), (Lines{"", "Success!", "", "0 words, no comparison data to mark them OK or Fail"}));
  EXPECT_TRUE(romRead.Words().empty());
  EXPECT_TRUE(rig.cycle.Buffered().empty());  // the rest of the stream is dropped
  ExpectRunning(1106);
}

TEST_F(RomReadTest, TheEndAsksToKeepTheWordsOnlyWhenTheChipHadNone) {
  struct Case {
    const char* name;
    TextList reference;
    std::optional<bool> answer;  // nothing: no question
    bool created;
  };
  const Case cases[] = {
      {"no reference words, Yes", {}, true, true},
      {"no reference words, No", {}, false, false},
      {"reference words", {"010", "020"}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    microcode.reference = c.reference;
    microcode.created.clear();
    StartWords(Chip(0x000, 2));
    // 04 00 and 08 00 give 0x010 and 0x020. These match the two reference words, so in that case
    // both are marked OK.
    rig.Receive(Bytes({0x04, 0x00, 0x08, 0x00}));
    EXPECT_EQ(NewLines(), (Lines{"0000  010 op010" + std::string(c.reference.empty() ? "" : " OK"),
                                 "0001  020 op020" + std::string(c.reference.empty() ? "" : " OK"), "", "Success!", "",
                                 c.reference.empty() ? "2 words, no comparison data to mark them OK or Fail"
                                                     : "2 words, 0 Fail"}));
    // A question is scripted only in the cases that expect one, and it is answered with the case's
    // choice.
    if (c.answer) rig.messages.Expect(Kind::YesNo, *c.answer);
    rig.Receive(Bytes({4}));
    rig.Ticks(kQuiet);
    ExpectIdle();
    EXPECT_EQ(NewLines().back(), "");
    if (c.answer) {
      EXPECT_EQ(rig.messages.shown.back(), kCreateComparisonQuestion);
    }
    const std::vector<Words> created = c.created ? std::vector<Words>{{0x010, 0x020}} : std::vector<Words>{};
    EXPECT_EQ(microcode.created, created);
  }
}

TEST_F(RomReadTest, AWrongAcknowledgementOrEndStopsTheBoard) {
  // This loop tries each state before the words, 1100 to 1104, and the end state 1106. The word
  // stream state, 1105, is left out.
  for (int state = 1100; state <= 1106; ++state) {
    if (state == 1105) continue;
    SCOPED_TRACE(state);
    Click(Chip(0x400, 1));
    // state - 1100 acknowledgements reach the state under test, and never more than five.
    for (int i = 1100; i < std::min(state, 1105); ++i) rig.Receive(Bytes({2}));
    // For 1106, the chip's one word, 00 40, arrives. That ends the words and sends Stop.
    if (state == 1106) rig.Receive(Bytes({0, 0x40}));
    ExpectRunning(state);
    const std::size_t sentBefore = rig.port.sent.size();
    rig.Receive(Bytes({3}));
    // At the end, a wrong byte is judged only after the line has stayed quiet for kQuiet ticks.
    if (state == 1106) rig.Ticks(kQuiet);
    // The error line is followed by two more lines, which puts it third from the end of the log.
    EXPECT_EQ(rig.log.lines.at(rig.log.lines.size() - 3), "ERROR: Received invalid data at index: " + std::to_string(state));
    EXPECT_EQ(rig.port.sent.substr(sentBefore), Bytes({cmdStop}));
    rig.Receive(Bytes({4}));
    ExpectIdle();
  }
}

// The board streams on until the stop reaches it. Each case: the arrivals
// after the last word's first byte, and the ticks that pass after each.
TEST_F(RomReadTest, TheAnswerIsFoundBehindTheWordsStillInFlight) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> arrivals;  // bytes, then ticks
    const char* errorLine;                              // nothing: the read ends well
  };
  const Case cases[] = {
      {"the answer alone", {{Bytes({0x00}), 0}, {Bytes({4}), kQuiet}}, nullptr},
      {"with the last word", {{Bytes({0x00, 4}), kQuiet}}, nullptr},
      {"a word cut by the clear", {{Bytes({0x00, 0x12}), 0}, {Bytes({0x34, 4}), kQuiet}}, nullptr},
      {"a 04 high byte, then a quiet tick", {{Bytes({0x00, 0x04}), 1}, {Bytes({0x00, 4}), kQuiet}}, nullptr},
      {"words in three arrivals", {{Bytes({0x00, 1, 2, 3}), 1}, {Bytes({4, 5, 6}), 1}, {Bytes({4}), kQuiet}}, nullptr},
      {"a wrong answer", {{Bytes({0x00, 0x12, 0x34, 7}), kQuiet}}, "ERROR: Received invalid data at index: 1106"},
      {"a cut word and nothing more", {{Bytes({0x00, 0x12}), kQuiet}}, "ERROR: Received invalid data at index: 1106"},
      {"no answer", {{Bytes({0x00, 0x12, 0x04}), 0}, {Bytes({0x00, 0x44}), kTimeOutTicks}},
       "ERROR: Communications reception timed out at index: 1106"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    microcode.reference = {"010"};  // no question at the end
    StartWords(Chip(0x400, 1));
    // This is the first byte of the chip's only word. Each case's first arrival begins with 00,
    // making 0x0400 >> 6 = 0x010.
    rig.Receive(Bytes({0x04}));
    // A timeout shows a message, which must be scripted, and no Stop acknowledgement is fed after
    // it.
    const bool timesOut = c.errorLine && std::string(c.errorLine).find("timed out") != std::string::npos;
    if (timesOut) rig.messages.Expect(Kind::Message);
    // As the cases show, bytes after the last word are taken in pairs, and a single byte left once
    // the line is quiet is the answer. In "a word cut by the clear", 12 34 pair up and 04 remains.
    // In "no answer", 12 04 and 00 44 pair up, nothing remains, and the read times out.
    for (const auto& [bytes, ticks] : c.arrivals) {
      rig.Receive(bytes);
      rig.Ticks(ticks);
    }
    EXPECT_EQ(romRead.Words(), Words{0x010});  // what came after the last word is not kept
    const Lines lines = NewLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "0400  010 op010 OK"), 1);
    if (c.errorLine) {
      EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(c.errorLine)), 1);
      if (!timesOut) rig.Receive(Bytes({4}));  // the board answers the Stop
    } else {
      EXPECT_EQ(lines, (Lines{"0400  010 op010 OK", "", "Success!", "", "1 word, 0 Fail", "", ""}));
    }
    ExpectIdle();
  }
}

TEST_F(RomReadTest, TheHeaderTakesItsAcknowledgementWhenWordsFollowInTheSameArrival) {
  Click(Chip(0x400, 2));
  for (int i = 0; i < 4; ++i) rig.Receive(Bytes({2}));
  // The fifth acknowledgement and the first word share one arrival. The 2 closes the header, 8C 80
  // is word 0x232, and FF waits in the buffer.
  rig.Receive(Bytes({2, 0x8C, 0x80, 0xFF}));
  EXPECT_EQ(rig.log.lines.back(), "0400  232 op232");
  EXPECT_EQ(rig.cycle.Buffered(), Bytes({0xFF}));
  // FF C0 completes 0xFFC0 >> 6 = 0x3FF.
  rig.Receive(Bytes({0xC0}));
  EXPECT_EQ(romRead.Words(), (Words{0x232, 0x3FF}));
}

TEST_F(RomReadTest, ASilentBoardKeepsTheWordsAlreadyRead) {
  StartWords(Chip(0x400, 4));
  // This is one whole word and half of the next; the lone 00 is never kept.
  rig.Receive(Bytes({0x8C, 0x80, 0x00}));
  rig.messages.Expect(Kind::Message);
  // No more bytes come, so Ticks must report the timeout at kTimeOutTicks, within the twenty ticks
  // allowed.
  EXPECT_EQ(rig.Ticks(20), kTimeOutTicks);
  EXPECT_EQ(NewLines(), (Lines{"0400  232 op232", "", "ERROR: Communications reception timed out at index: 1105", ""}));
  EXPECT_EQ(romRead.Words(), Words{0x232});
  ExpectIdle();
}

TEST_F(RomReadTest, NothingIsSentWhenAGuardSaysNo) {
  // ask(true) gives the voltage question an answer and ask(false) cancels it. Asking() is what the
  // read receives in both cases.
  const auto ask = [&](bool answer) {
    rig.voltage.answer = answer ? std::optional<bool>(false) : std::nullopt;
    return rig.setting.Asking();
  };
  rig.messages.Expect(Kind::Message);
  // With no chip selected, the read stops with kSelectRomMessage before the voltage question.
  rig.Command([&] { return romRead.StartROMread(std::nullopt, ask(true)); });
  EXPECT_EQ(rig.messages.shown, Lines{kSelectRomMessage});
  EXPECT_TRUE(rig.voltage.asked.empty());

  // A cancelled question stops the read before the microcode is prepared.
  rig.Command([&] { return romRead.StartROMread(Chip(0x400, 1), ask(false)); });
  EXPECT_EQ(rig.voltage.asked.size(), 1u);
  EXPECT_EQ(microcode.prepared, 0);

  // Preparation comes after the question, so a refused preparation means the question was passed.
  // Even so, nothing is sent.
  microcode.prepareResult = ReadPreparation::kRefused;
  rig.Command([&] { return romRead.StartROMread(Chip(0x400, 1), ask(true)); });
  EXPECT_EQ(microcode.prepared, 1);

  // With the port closed, the read logs kPortNotActive and stops before the question, so the count
  // of questions stays at two.
  rig.port.open = false;
  rig.Command([&] { return romRead.StartROMread(Chip(0x400, 1), ask(true)); });
  EXPECT_EQ(rig.log.lines, Lines{kPortNotActive});
  EXPECT_EQ(rig.voltage.asked.size(), 2u);
  EXPECT_TRUE(rig.port.sent.empty());
  ExpectIdle();
}

// A start beyond the dialog's range (a definition written elsewhere) stops
// the read before the question; a port lost while the question was open
// stops it after.
TEST_F(RomReadTest, AStartOutOfRangeOrAPortLostDuringTheQuestionSendsNothing) {
  rig.messages.Expect(Kind::Message);
  // 0x20000 is rejected by the start check, so the error comes before any question.
  rig.Command([&] { return romRead.StartROMread(Chip(0x20000, 1), rig.setting.Asking()); });
  EXPECT_EQ(rig.messages.shown, Lines{"ERROR: Invalid ROM start address"});
  EXPECT_TRUE(rig.voltage.asked.empty());

  // Closing the port from inside the question shows that the port is checked again after it,
  // before preparation.
  rig.voltage.onAsk = [&] { rig.port.open = false; };
  rig.Command([&] { return romRead.StartROMread(Chip(0x400, 1), rig.setting.Asking()); });
  EXPECT_EQ(rig.voltage.asked.size(), 1u);
  EXPECT_EQ(rig.log.lines, Lines{kPortNotActive});
  EXPECT_EQ(microcode.prepared, 0);
  EXPECT_TRUE(rig.port.sent.empty());
  ExpectIdle();
}

TEST_F(RomReadTest, ShiftOnTheButtonAsksTheVoltageQuestionAgain) {
  for (bool shift : {false, true}) {
    // "Ignore these messages" ticked for this position; Shift clears it, and
    // the question, then asked, is cancelled.
    bool bIgnrMsgs = true;
    std::optional<bool> ignoredMinus12V = false;
    rig.voltage.answer = std::nullopt;
    // Without Shift, the ticked flag skips the question and the read starts in 1100. Shift clears
    // the flag, so the question is asked; cancelling it leaves the cycle idle.
    rig.Command([&] { return romRead.RRbuttMouseDown(shift, Chip(0x400, 1), {&bIgnrMsgs, &ignoredMinus12V, false}); });
    EXPECT_EQ(bIgnrMsgs, !shift);
    EXPECT_EQ(rig.voltage.asked.size(), shift ? 1u : 0u);
    EXPECT_EQ(rig.cycle.State(), shift ? kStateIdle : 1100);
    // Stop and the board's 4 end the read that the unshifted pass started, so each pass begins
    // idle.
    rig.Command([&] { return rig.cycle.stopButtClick(); });
    rig.Receive(Bytes({4}));
  }
}

}  // namespace
}  // namespace vantrel
