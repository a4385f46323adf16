/*
 * Turns the argument list into ProgramOptions. ParseCommandLine handles the flags without a value
 * itself and splits every other argument into an option and a value, taken after "=" or from the
 * next argument. Apply then sends boot loader, chip and readout options to their own helpers and
 * sets the rest in place. The first error ends parsing with a message meant for the user. Repeated
 * options are applied in order: a later value replaces a single setting, while --rom, --ram-fail
 * and --demo-spice add to their lists.
 */
#include "boardsim/command_line.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "boardsim/command_line_numbers.h"
#include "boardsim/demo_spice_rom.h"

namespace vantrel::boardsim {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// An adapter's latency timer goes up to 255 ms.
constexpr std::uint64_t kLongestLatencyMs = 255;

// The boot loader's options.
bool IsBootLoaderOption(std::string_view option) {
  // Used by both TakesValue and Apply, so the two agree on these options.
  return option == "--boot-fail-block" || option == "--boot-silent-block" || option == "--flash-file";
}

std::optional<std::string> ApplyBootLoaderOption(std::string_view option, const std::string& value,
                                                 BootLoaderSettings& boot) {
  if (option == "--flash-file") {
    // "--flash-file=" reaches here with an empty value.
    if (value.empty()) return "the option --flash-file needs a file name";
    boot.flashFile = value;
    return std::nullopt;
  }
  auto block = ParseUnsigned(value, UINT32_MAX);
  // Block numbers count from 1, so 0 is refused like a value the parser rejects.
  if (!block || *block == 0) {
    return "the block number of " + std::string(option) + " must be 1 or more, not " + Quoted(value);
  }
  (option == "--boot-fail-block" ? boot.failVerifyOfBlock : boot.silentFromBlock) = static_cast<std::size_t>(*block);
  return std::nullopt;
}

// ROM read and RAM test: --rom START=FILE (START in hex, as the catalogue
// writes it) and --ram-fail REG[,REG...] (register addresses, 0 to 255).
bool IsChipOption(std::string_view option) { return option == "--rom" || option == "--ram-fail"; }

std::optional<std::string> ApplyChipOption(std::string_view option, std::string_view value,
                                           ProgramOptions& options) {
  if (option == "--rom") {
    const std::size_t equals = value.find('=');
    // Without "=", substr(0, npos) takes the whole value; the missing file is reported below,
    // after the parse.
    std::string_view start = value.substr(0, equals);
    // Both "10000" and "0x10000" reach the parser as "0x10000".
    if (start.size() > 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) start.remove_prefix(2);
    auto address = ParseUnsigned("0x" + std::string(start), kLargestRomStart);
    // E.g. "10000" and "10000=" are refused; "10000=a.bin" adds a chip at 0x10000.
    if (equals == std::string_view::npos || equals + 1 == value.size() || !address) {
      return "the option --rom needs START=FILE, START a hex address up to 1FFFF, not " + Quoted(value);
    }
    // Only the name is kept; this code does not open the file.
    options.romFiles.push_back({static_cast<std::uint32_t>(*address), std::string(value.substr(equals + 1))});
    return std::nullopt;
  }
  // `from <= size` means a trailing comma leaves one more, empty piece, which must parse too.
  // "3,17,3" inserts 3 and 17, since the set merges duplicates.
  for (std::size_t from = 0; from <= value.size();) {
    // With no comma left, npos becomes the end of the value. `from` then passes size and the loop
    // ends.
    const std::size_t comma = std::min(value.find(',', from), value.size());
    auto reg = ParseUnsigned(value.substr(from, comma - from), 255);
    if (!reg) return "the option --ram-fail needs register numbers from 0 to 255, not " + Quoted(value);
    options.board.failingRegisters.insert(static_cast<int>(*reg));
    from = comma + 1;
  }
  return std::nullopt;
}

// After a read: --flaky ADDR:MASK[:EVERY] flips bits on every n-th read;
// --demo-spice START serves a two-block Spice chip with sound checksums.
bool IsReadoutOption(std::string_view option) { return option == "--flaky" || option == "--demo-spice"; }

std::optional<std::string> ApplyReadoutOption(std::string_view option, std::string_view value,
                                              ProgramOptions& options) {
  // AddFlaky parses the value into the board's flaky-bit faults.
  if (option == "--flaky") return AddFlaky(value, options.board.faults.flakyBits);
  std::string_view start = value;
  if (start.size() > 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) start.remove_prefix(2);
  const auto address = ParseUnsigned("0x" + std::string(start), kLargestRomStart);
  if (!address) return "the option --demo-spice needs START, a hex address up to 1FFFF, not " + Quoted(value);
  // Each --demo-spice adds one more chip, built from DemoSpiceRom(2) at the given start.
  options.board.roms.push_back({static_cast<std::uint32_t>(*address), DemoSpiceRom(2)});
  return std::nullopt;
}

bool TakesValue(std::string_view option) {
  // Any option Apply handles must be listed here, or ParseCommandLine calls it unknown before
  // Apply sees it.
  if (IsChipOption(option) || IsReadoutOption(option)) return true;
  return option == "--folder" || option == "--com" || option == "--version" || option == "--fault" ||
         option == "--seed" || option == "--record" || option == "--latency" || IsBootLoaderOption(option);
}

std::optional<std::string> Apply(std::string_view option, const std::string& value,
                                 ProgramOptions& options) {
  // The grouped options are tried first; TakesValue has already refused every option that none of
  // the branches handles.
  if (IsBootLoaderOption(option)) return ApplyBootLoaderOption(option, value, options.board.boot);
  if (IsChipOption(option)) return ApplyChipOption(option, value, options);
  if (IsReadoutOption(option)) return ApplyReadoutOption(option, value, options);
  if (option == "--folder") {
    if (value.empty()) return "the option --folder needs a folder";
    options.folder = value;
  } else if (option == "--com") {
    auto number = ParseUnsigned(value, 255);
    // Port numbers start at 1, so 0 is refused, while --version allows 0.
    if (!number || *number == 0) return "the COM port number must be from 1 to 255, not " + Quoted(value);
    options.com = static_cast<int>(*number);
  } else if (option == "--version") {
    auto version = ParseUnsigned(value, 255);
    if (!version) return "the firmware version must be from 0 to 255, not " + Quoted(value);
    options.board.version = static_cast<std::uint8_t>(*version);
  } else if (option == "--seed") {
    auto seed = ParseUnsigned(value, UINT64_MAX);
    if (!seed) return "the seed must be a whole number of at most 64 bits, not " + Quoted(value);
    options.board.seed = *seed;
    // Noted on its own, since the seed alone cannot tell a given 0 from the default 0.
    options.seedGiven = true;
  } else if (option == "--fault") {
    return AddFault(value, options.board.faults);
  } else if (option == "--latency") {
    // 0 is allowed, for an adapter with no latency.
    auto ms = ParseUnsigned(value, kLongestLatencyMs);
    if (!ms) {
      return "the latency must be from 0 to " + std::to_string(kLongestLatencyMs) + " milliseconds, not " +
             Quoted(value);
    }
    options.latency = std::chrono::milliseconds(*ms);
  } else if (option == "--record") {
    if (value.empty()) return "the option --record needs a file name";
    options.recordPath = value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseCommandLine(const std::vector<std::string>& arguments,
                                            ProgramOptions& options) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // Help ends parsing at once, so later arguments go unchecked and --folder is not required.
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return std::nullopt;
    }
    if (argument == "--pace") {
      options.pace = true;
      continue;
    }
    if (argument == "--once") {
      options.once = true;
      continue;
    }
    // --option VALUE or --option=VALUE
    const std::size_t equals = argument.find('=');
    const std::string_view option = argument.substr(0, equals);
    // Unknown options and stray words without "--" both end here.
    if (!TakesValue(option)) return "unknown option " + Quoted(argument) + " (see --help)";
    std::string value;
    if (equals != std::string_view::npos) {
      value = std::string(argument.substr(equals + 1));
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken even if it starts with "--": in "--com --pace", "--pace"
      // becomes the port number and is refused.
      value = arguments[++i];
    } else {
      // Reached when a value-taking option is the last argument.
      return "the option " + std::string(option) + " needs a value";
    }
    if (auto error = Apply(option, value, options)) return error;
  }
  // Checked after the loop, so --folder may appear anywhere; it is the only option that must be
  // given.
  if (options.folder.empty()) return "say where to link the port, with --folder DIR";
  return std::nullopt;
}

// Only text: a new option must also go into TakesValue and Apply to be accepted.
std::string UsageText() {
  return "Usage: vantrel-boardsim --folder DIR [--com N] [--version V] [--fault NAME[=VALUE]]...\n"
         "                        [--seed S] [--pace] [--latency MS] [--record FILE] [--once]\n"
         "                        [--boot-fail-block N] [--boot-silent-block N] [--flash-file FILE]\n"
         "                        [--rom START=FILE]... [--ram-fail REG[,REG...]]\n"
         "                        [--demo-spice START] [--flaky ADDR:MASK[:EVERY]]...\n"
         "\n"
         "Plays the ROM reader board on a pseudo-terminal linked as DIR/COM<N>.\n"
         "Prints \"ready COM<N> -> /dev/pts/X\" when the port can be opened, and serves\n"
         "until interrupted.\n"
         "\n"
         "  --folder DIR     folder that receives the link COM<N> (a program folder)\n"
         "  --com N          COM port number, 1 to 255 (default 1)\n"
         "  --version V      firmware version told by PC Connect, 0 to 255 (default 23)\n"
         "  --fault F        misbehave; may be repeated:\n"
         "                     silence             never answer\n"
         "                     wrong-first-byte[=BYTE]\n"
         "                                         acknowledge commands with a wrong first byte\n"
         "                     split-reply[=MS]    send each reply as two writes, MS apart (100)\n"
         "                     double-reply        send each reply twice in one write\n"
         "                     hangup-after=N      close the line after sending N bytes, and end\n"
         "                     wrong-ack=STEP      ROM read, RAM test: acknowledge parameter STEP\n"
         "                                         (0 = the command, 1 to 4) with EE hex, drop it\n"
         "                     stall-after=N       fall silent after N words or status bytes\n"
         "                     wrong-final=BYTE    answer the stop code that ends them with BYTE\n"
         "                     silent-final        do not answer the stop code that ends them\n"
         "                     endless-stream      never end them: stream on past every stop code,\n"
         "                                         repeat the RAM test's passes without end\n"
         "  --seed S         seed for the faults' random choices (default: drawn, and printed)\n"
         "  --pace           hear and write no faster than a 19200 baud line (unpaced,\n"
         "                   replies go at once and a stream at eight times that speed)\n"
         "  --latency MS     the USB serial adapter's latency, 0 to 255 (default 16): a\n"
         "                   stream reaches the PC in one piece per MS, and a stop code\n"
         "                   reaches the streaming board MS later\n"
         "  --record FILE    append every byte received to FILE, in hex, one a line\n"
         "  --once           end when the first client closes the port\n"
         "  --boot-fail-block N    the boot loader fails the verify of the N-th block (from 1)\n"
         "  --boot-silent-block N  the boot loader falls silent when the N-th block starts\n"
         "  --flash-file FILE      the boot loader writes the flashed blocks to FILE at its exit\n"
         "  --rom START=FILE chips for ROM reads, from hex address START (10000 and up:\n"
         "                   second bank); may be repeated. FILE by its type:\n"
         "                     .obj  lines AAAA:WWWW in octal, each word at START plus\n"
         "                           its address; [0], [1], [01] before a line name its\n"
         "                           banks, none means both; # starts a comment\n"
         "                     .bin  two bytes a word, low byte first\n"
         "                     .hex  Intel HEX, two bytes a word, low byte first\n"
         "                     other a comparison (.hfl) file or hex words, one a line\n"
         "                   an address where no chip lies reads 3FF\n"
         "  --ram-fail REGS  RAM registers (0 to 255, bank * 16 + register) that fail\n"
         "  --demo-spice START\n"
         "                   a Spice chip of made-up words at hex START: 2048 words, each\n"
         "                   1024-word block with a sound ROM checksum\n"
         "  --flaky ADDR:MASK[:EVERY]\n"
         "                   ROM reads: the word at hex address ADDR comes out with the bits\n"
         "                   of hex MASK flipped on every EVERY-th read (default 2: the\n"
         "                   second, fourth, ... read); may be repeated\n"
         "\n"
         "Exit status: 0 when stopped or hung up as told, 1 on bad options or when the\n"
         "port cannot be set up, 3 when a byte arrived that the board did not expect.\n";
}

}  // namespace vantrel::boardsim
