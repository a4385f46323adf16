// The simulated board's ROM read: parameters, the chip it picks, the word
// stream and its end, and the faults of a read.

#include "boardsim/rom_read.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boardsim/board.h"
#include "boardsim/rom_image_file.h"

namespace vantrel::boardsim {
namespace {

// The PC's side of a read up to the start-bank flag, for a chip at `start`.
Bytes Parameters(std::uint16_t start, bool secondBank, std::uint16_t bankSwitch = 0) {
  const auto in = static_cast<std::uint16_t>(bankSwitch << 6);
  return {static_cast<std::uint8_t>(start >> 8), static_cast<std::uint8_t>(start & 0xFF),
          static_cast<std::uint8_t>(bankSwitch >> 8), static_cast<std::uint8_t>(bankSwitch & 0xFF),
          static_cast<std::uint8_t>(in >> 8), static_cast<std::uint8_t>(in & 0xFF),
          static_cast<std::uint8_t>(secondBank ? 1 : 0)};
}

// The words of a whole lap of the 12-bit address space from `start`: the
// chip's, then the blank word.
std::vector<std::uint16_t> Lap(const std::vector<std::uint16_t>& chip) {
  std::vector<std::uint16_t> words = chip;
  words.resize(0x1000, kBlankWord);
  return words;
}

Bytes Stream(const std::vector<std::uint16_t>& words) {
  Bytes bytes;
  for (std::uint16_t word : words) {
    const Bytes pair = WordBytes(word);
    bytes.insert(bytes.end(), pair.begin(), pair.end());
  }
  return bytes;
}

BoardSettings WithRoms(std::vector<RomImage> roms, const std::vector<std::string>& faults = {}) {
  BoardSettings settings;
  settings.roms = std::move(roms);
  for (const std::string& fault : faults) EXPECT_EQ(AddFault(fault, settings.faults), std::nullopt);
  return settings;
}

// Sends the command and its parameters one byte at a time; returns the
// acknowledgements of all but the last and the last byte's response.
Response StartRead(Board& board, const Bytes& parameters, Bytes& acknowledgements) {
  acknowledgements = board.Receive(kRomReadCode).AllBytes();
  for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
    const Bytes reply = board.Receive(parameters[i]).AllBytes();
    acknowledgements.insert(acknowledgements.end(), reply.begin(), reply.end());
  }
  return board.Receive(parameters.back());
}

TEST(RomReadTest, WordsAreLeftAlignedInSixteenBitsHighByteFirst) {
  EXPECT_EQ(WordBytes(0x232), Bytes({0x8C, 0x80}));
  EXPECT_EQ(WordBytes(0x3FF), Bytes({0xFF, 0xC0}));
  EXPECT_EQ(WordBytes(0x000), Bytes({0x00, 0x00}));
  EXPECT_EQ(WordBytes(0x001), Bytes({0x00, 0x40}));
}

TEST(RomReadTest, AWholeReadAcknowledgesEachParameterStreamsTheChipAndEndsOnStop) {
  const std::vector<std::uint16_t> words{0x232, 0x3FF, 0x000, 0x155};
  Board board(WithRoms({{0x400, words}}));

  EXPECT_EQ(board.Receive(kRomReadCode).AllBytes(), Bytes({2}));
  EXPECT_TRUE(board.Receive(0x04).Empty());  // half of the address
  EXPECT_EQ(board.Receive(0x00).AllBytes(), Bytes({2}));
  EXPECT_TRUE(board.Receive(0x00).Empty());
  EXPECT_EQ(board.Receive(0x00).AllBytes(), Bytes({2}));
  EXPECT_TRUE(board.Receive(0x00).Empty());
  EXPECT_EQ(board.Receive(0x00).AllBytes(), Bytes({2}));

  const Response last = board.Receive(0);
  ASSERT_EQ(last.writes.size(), 2u);
  EXPECT_EQ(last.writes[0], (Write{{}, {2}}));
  EXPECT_EQ(last.writes[1], (Write{kStreamSettle, Stream(Lap(words)), true}));  // the PC takes the 2 alone
  EXPECT_EQ(board.MoreStream().AllBytes(), Stream(Lap(words)));  // round and round until the stop
  EXPECT_FALSE(board.Idle());

  const Response stop = board.Receive(kStopCode);
  EXPECT_EQ(stop.AllBytes(), Bytes({4}));
  EXPECT_TRUE(stop.endsStream);
  EXPECT_TRUE(board.MoreStream().Empty());
  EXPECT_TRUE(board.Idle());
  EXPECT_TRUE(board.Unexpected().empty());
  EXPECT_EQ(board.Received(), Bytes({2, 4, 0, 0, 0, 0, 0, 0, 4}));
}

TEST(RomReadTest, TheChipIsFoundByAddressAndBank) {
  const std::vector<RomImage> roms{
      {0x0000, std::vector<std::uint16_t>(0x800, 0x111)},
      {0x10400, {0x222, 0x223}},
      {0x1C00, {0x333}},
  };
  struct Case {
    std::uint16_t address;
    bool secondBank;
    std::vector<std::uint16_t> words;
  };
  const Case cases[] = {
      {0x000, false, std::vector<std::uint16_t>(0x800, 0x111)},
      {0x400, false, std::vector<std::uint16_t>(0x400, 0x111)},  // inside the first chip
      {0x400, true, {0x222, 0x223}},
      {0x401, true, {0x223}},
      {0xC00, false, {0x333}},  // 1C00 as the program sends it: the low 12 bits
      {0x000, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("address " + std::to_string(c.address) + (c.secondBank ? " in the second bank" : ""));
    Board board(WithRoms(roms));
    Bytes acknowledgements;
    const Response response = StartRead(board, Parameters(c.address, c.secondBank, 0x230), acknowledgements);
    EXPECT_EQ(acknowledgements, Bytes({2, 2, 2, 2}));
    ASSERT_EQ(response.writes.size(), 2u);
    EXPECT_EQ(Bytes(response.writes[1].bytes.begin(), response.writes[1].bytes.begin() + 2 * c.words.size()),
              Stream(c.words));
  }
}

TEST(RomReadTest, WhereNoChipIsPlacedTheBusReadsTheBlankWord) {
  // Chips of an object file with a gap, one word in the second bank.
  const std::vector<RomImage> roms = PlaceRomImage(0x400, "[0]0000:0001\n[0]0002:0003\n[1]0001:0002\n", "chips.obj");
  struct Case {
    std::uint16_t address;
    bool secondBank;
    std::vector<std::uint16_t> words;  // the first 16 streamed
  };
  const Case cases[] = {
      {0x400, false, {0x001, kBlankWord, 0x003}},
      {0x400, true, {kBlankWord, 0x002}},
      {0x402, true, {}},
      {0x3FF, false, {kBlankWord, 0x001, kBlankWord, 0x003}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("address " + std::to_string(c.address) + (c.secondBank ? " in the second bank" : ""));
    Board board(WithRoms(roms));
    Bytes acknowledgements;
    const Response response = StartRead(board, Parameters(c.address, c.secondBank), acknowledgements);
    ASSERT_EQ(response.writes.size(), 2u);
    std::vector<std::uint16_t> first = c.words;
    first.resize(16, kBlankWord);
    EXPECT_EQ(Bytes(response.writes[1].bytes.begin(), response.writes[1].bytes.begin() + 2 * 16), Stream(first));
  }
}

TEST(RomReadTest, ParametersTheProgramNeverSendsAreReported) {
  struct Case {
    Bytes parameters;
    std::string report;
  };
  const Case cases[] = {
      {{0x10, 0x00}, "unexpected byte 0x00 (0) at offset 2 during ROM read, awaiting the start address"},
      {{0x04, 0x00, 0, 0, 0, 0, 2},
       "unexpected byte 0x02 (2) at offset 7 during ROM read, awaiting the start-bank flag (0 or 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    Board board;
    board.Receive(kRomReadCode);
    board.Receive(c.parameters);
    ASSERT_EQ(board.Unexpected().size(), 1u);
    EXPECT_EQ(board.Unexpected()[0].Describe(), c.report);
  }
}

TEST(RomReadTest, AfterItsLastWordTheBoardWaitsForStopAndReportsAnythingElse) {
  Board board(WithRoms({{0x400, {0x001}}}));
  Bytes acknowledgements;
  StartRead(board, Parameters(0x400, false), acknowledgements);
  EXPECT_TRUE(board.Receive(0x02).Empty());
  ASSERT_EQ(board.Unexpected().size(), 1u);
  EXPECT_EQ(board.Unexpected()[0].context, "during ROM read, streaming words until the stop code 4");
  EXPECT_EQ(board.Receive(kStopCode).AllBytes(), Bytes({4}));
}

TEST(RomReadTest, EachFaultOfAReadShowsWhereItIsMeant) {
  const std::vector<std::uint16_t> words{0x010, 0x020, 0x030};
  // wrong-ack=N spoils the N-th acknowledgement and drops the read; the
  // board is then idle and answers Stop as ever.
  for (int step = 0; step <= 4; ++step) {
    SCOPED_TRACE("wrong-ack=" + std::to_string(step));
    Board board(WithRoms({{0x400, words}}, {"wrong-ack=" + std::to_string(step)}));
    Bytes sent = board.Receive(kRomReadCode).AllBytes();
    for (std::uint8_t byte : Parameters(0x400, false)) {
      if (board.Idle()) break;
      const Bytes reply = board.Receive(byte).AllBytes();
      sent.insert(sent.end(), reply.begin(), reply.end());
    }
    Bytes expected(static_cast<std::size_t>(step), 2);
    expected.push_back(kWrongAcknowledgement);
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(board.Idle());
    EXPECT_EQ(board.Receive(kStopCode).AllBytes(), Bytes({4}));
  }
  {
    SCOPED_TRACE("stall-after=2");
    Board board(WithRoms({{0x400, words}}, {"stall-after=2"}));
    Bytes acknowledgements;
    EXPECT_EQ(StartRead(board, Parameters(0x400, false), acknowledgements).writes.back().bytes,
              Stream({0x010, 0x020}));
    EXPECT_TRUE(board.MoreStream().Empty());
    EXPECT_TRUE(board.Receive(kStopCode).Empty());  // silent, even to Stop
    EXPECT_TRUE(board.Unexpected().empty());
  }
  {
    SCOPED_TRACE("wrong-final=7");
    Board board(WithRoms({{0x400, words}}, {"wrong-final=7"}));
    Bytes acknowledgements;
    StartRead(board, Parameters(0x400, false), acknowledgements);
    EXPECT_EQ(board.Receive(kStopCode).AllBytes(), Bytes({7}));
    EXPECT_TRUE(board.Idle());
  }
  {
    SCOPED_TRACE("endless-stream");
    Board board(WithRoms({{0x400, words}}, {"endless-stream"}));
    Bytes acknowledgements;
    StartRead(board, Parameters(0x400, false), acknowledgements);
    const Response stop = board.Receive(kStopCode);
    EXPECT_TRUE(stop.Empty());
    EXPECT_FALSE(stop.endsStream);
    EXPECT_FALSE(board.MoreStream().Empty());  // the stream goes on
    EXPECT_TRUE(board.Unexpected().empty());
  }
  {
    SCOPED_TRACE("hangup-after=8");  // five acknowledgements and a word and a half
    Board board(WithRoms({{0x400, words}}, {"hangup-after=8"}));
    Bytes acknowledgements;
    const Response response = StartRead(board, Parameters(0x400, false), acknowledgements);
    EXPECT_EQ(response.AllBytes(), Bytes({2, 0x04, 0x00, 0x08}));
    EXPECT_TRUE(response.hangUp);
  }
}

TEST(RomReadTest, AWrongFirstByteAlsoDropsTheRead) {
  Board board(WithRoms({}, {"wrong-first-byte=9"}));
  EXPECT_EQ(board.Receive(kRomReadCode).AllBytes(), Bytes({9}));
  EXPECT_TRUE(board.Idle());
  EXPECT_EQ(board.Receive(kStopCode).AllBytes(), Bytes({4}));
}

// The following addresses: another chip's words where one lies there, the
// blank word elsewhere, wrapping at FFF.
TEST(RomReadTest, TheStreamGoesOnPastTheChipRoundTheAddressSpace) {
  Board board(WithRoms({{0xFFE, {0x001, 0x002}}, {0x000, {0x003}}, {0x002, {0x004}}}));
  Bytes acknowledgements;
  const Response response = StartRead(board, Parameters(0xFFE, false), acknowledgements);
  EXPECT_EQ(Bytes(response.writes[1].bytes.begin(), response.writes[1].bytes.begin() + 10),
            Stream({0x001, 0x002, 0x003, kBlankWord, 0x004}));
}

// A stop ends the stream; what of it is still unsent is the line's to judge.
TEST(RomReadTest, AStopEndsTheStreamEvenInTheSameArrival) {
  Board board(WithRoms({{0x000, std::vector<std::uint16_t>(1024, 0x2AA)}}));
  Bytes acknowledgements;
  StartRead(board, Parameters(0, false), acknowledgements);
  EXPECT_TRUE(board.Receive(kStopCode).endsStream);
  // A Stop while idle has nothing to end.
  EXPECT_FALSE(board.Receive(kStopCode).endsStream);

  // A stream begun and stopped by one arrival: none of it is sent.
  Bytes whole{kRomReadCode};
  for (std::uint8_t byte : Parameters(0, false)) whole.push_back(byte);
  whole.push_back(kStopCode);
  const Response response = board.Receive(whole);
  EXPECT_TRUE(response.endsStream);
  EXPECT_EQ(response.AllBytes(), Bytes({2, 2, 2, 2, 2, 4}));
}

}  // namespace
}  // namespace vantrel::boardsim
