// The simulator's command line: what each option sets, and the message for
// each kind of mistake.

#include "boardsim/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vantrel::boardsim {
namespace {

using Arguments = std::vector<std::string>;

// Values may follow as the next argument or after "="; "0x2A" is read as hex and gives 42, and
// --fault may repeat, each use adding a fault.
TEST(CommandLineTest, OptionsSetWhatTheySay) {
  ProgramOptions options;
  const Arguments arguments{"--folder", "/tmp/p", "--com=7",          "--version", "0x2A", "--fault",
                            "silence",  "--fault=hangup-after=4",     "--seed",    "99",   "--pace",
                            "--record", "/tmp/r.txt",                 "--once"};
  ASSERT_EQ(ParseCommandLine(arguments, options), std::nullopt);
  EXPECT_EQ(options.folder, "/tmp/p");
  EXPECT_EQ(options.com, 7);
  EXPECT_EQ(options.board.version, 42);
  EXPECT_TRUE(options.board.faults.silence);
  EXPECT_EQ(options.board.faults.hangUpAfterBytes, 4u);
  EXPECT_EQ(options.board.seed, 99u);
  // Giving --seed also sets seedGiven, so a seed of 0 can be told apart from no seed at all.
  EXPECT_TRUE(options.seedGiven);
  // --pace and --once are bare flags that take no value.
  EXPECT_TRUE(options.pace);
  EXPECT_EQ(options.recordPath, "/tmp/r.txt");
  EXPECT_TRUE(options.once);
}

// START is hex with or without 0x ("0400" gives 0x400), and the file name is everything after the
// first "=", so "c=d.txt" and names with spaces are kept whole.
TEST(CommandLineTest, ChipsForReadsAndRamTestsAreGivenByAddress) {
  ProgramOptions options;
  const Arguments arguments{"--folder", ".", "--rom", "0400=a.hfl", "--rom=10400=b words.txt",
                            "--rom", "0x1000=c=d.txt", "--ram-fail", "3,0x1F", "--ram-fail=200"};
  ASSERT_EQ(ParseCommandLine(arguments, options), std::nullopt);
  using Rom = ProgramOptions::RomFile;
  EXPECT_EQ(options.romFiles,
            (std::vector<Rom>{{0x400, "a.hfl"}, {0x10400, "b words.txt"}, {0x1000, "c=d.txt"}}));
  // --ram-fail reads a comma list of decimal or 0x numbers and may repeat; "200" is decimal, and
  // all values gather into one set.
  EXPECT_EQ(options.board.failingRegisters, (std::set<int>{3, 0x1F, 200}));
}

// With only the folder given, everything else takes its default: COM 1, kDefaultVersion, no
// faults, no seed, no pacing, no recording.
TEST(CommandLineTest, OnlyTheFolderIsNeeded) {
  ProgramOptions options;
  ASSERT_EQ(ParseCommandLine({"--folder", "."}, options), std::nullopt);
  EXPECT_EQ(options.com, 1);
  EXPECT_EQ(options.board.version, kDefaultVersion);
  EXPECT_EQ(options.board.faults, FaultSettings{});
  EXPECT_FALSE(options.seedGiven);
  EXPECT_FALSE(options.pace);
  EXPECT_FALSE(options.once);
  EXPECT_EQ(options.recordPath, "");
}

TEST(CommandLineTest, HelpNeedsNothingElse) {
  ProgramOptions options;
  // --help alone is accepted without the otherwise required --folder.
  ASSERT_EQ(ParseCommandLine({"--help"}, options), std::nullopt);
  EXPECT_TRUE(options.help);
  EXPECT_NE(UsageText().find("--folder DIR"), std::string::npos);
}

// Each case checks the whole message text returned for one bad command line.
TEST(CommandLineTest, MistakesAreExplained) {
  struct Case {
    Arguments arguments;
    std::string message;
  };
  // The missing folder is reported even when other options are valid, and "--folder" with no value
  // gets a different message from "--folder=".
  const Case cases[] = {
      {{}, "say where to link the port, with --folder DIR"},
      {{"--com", "2"}, "say where to link the port, with --folder DIR"},
      {{"--folder"}, "the option --folder needs a value"},
      {{"--folder="}, "the option --folder needs a folder"},
      {{"--folder", ".", "--com", "0"}, "the COM port number must be from 1 to 255, not \"0\""},
      {{"--folder", ".", "--com", "256"}, "the COM port number must be from 1 to 255, not \"256\""},
      {{"--folder", ".", "--com", "one"}, "the COM port number must be from 1 to 255, not \"one\""},
      {{"--folder", ".", "--version", "300"}, "the firmware version must be from 0 to 255, not \"300\""},
      {{"--folder", ".", "--seed", "-1"}, "the seed must be a whole number of at most 64 bits, not \"-1\""},
      {{"--folder", ".", "--seed", "18446744073709551616"},
       "the seed must be a whole number of at most 64 bits, not \"18446744073709551616\""},
      {{"--folder", ".", "--fault", "hangup"},
       "unknown fault \"hangup\"; the faults are silence, wrong-first-byte[=BYTE], split-reply[=MS], "
       "double-reply, hangup-after=N, wrong-ack=STEP, stall-after=N, wrong-final=BYTE, silent-final or endless-stream"},
      {{"--folder", ".", "--record="}, "the option --record needs a file name"},
      {{"--folder", ".", "--speed", "9600"}, "unknown option \"--speed\" (see --help)"},
      {{"--folder", ".", "extra"}, "unknown option \"extra\" (see --help)"},
      {{"--folder", ".", "--rom", "400"},
       "the option --rom needs START=FILE, START a hex address up to 1FFFF, not \"400\""},
      {{"--folder", ".", "--rom", "400="},
       "the option --rom needs START=FILE, START a hex address up to 1FFFF, not \"400=\""},
      {{"--folder", ".", "--rom", "20000=a.hfl"},
       "the option --rom needs START=FILE, START a hex address up to 1FFFF, not \"20000=a.hfl\""},
      {{"--folder", ".", "--rom", "=a.hfl"},
       "the option --rom needs START=FILE, START a hex address up to 1FFFF, not \"=a.hfl\""},
      {{"--folder", ".", "--ram-fail", "3,"},
       "the option --ram-fail needs register numbers from 0 to 255, not \"3,\""},
      {{"--folder", ".", "--ram-fail", "256"},
       "the option --ram-fail needs register numbers from 0 to 255, not \"256\""},
      {{"--folder", ".", "--pace=1"}, "unknown option \"--pace=1\" (see --help)"},
  };
  for (const Case& c : cases) {
    // The arguments are joined into the trace so that a failing case is named in the output.
    std::string joined;
    for (const std::string& argument : c.arguments) joined += argument + " ";
    SCOPED_TRACE(joined);
    ProgramOptions options;
    EXPECT_EQ(ParseCommandLine(c.arguments, options), c.message);
  }
}

}  // namespace
}  // namespace vantrel::boardsim
