/*
 * Turns the command-line words into a CliArguments: either a CliRequest to run, or text and a
 * status to end with at once. ParseArguments reads the words once. It handles each option where it
 * stands, taking the next word for options that need a value, and gathers every other word as
 * positional. The first positional word is looked up in kCommands, then the options are checked
 * against that command and the remaining words are checked per command. ParseCliArguments wraps
 * this and, when --json appears anywhere, also renders a mistake as JSON on standard output.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <string_view>

#include "app/program_options.h"
#include "cli/chip_report.h"
#include "platform/number_text.h"
#include "platform/serial_port.h"
#include "readout/word_export.h"

namespace vantrel {
namespace {

// Every mistake ends with this as its second line, after the one-line message.
constexpr const char* kTryHelp = "Try 'vantrel-cli --help'.";

// Builds each usage error: no request, status kStatusUsage, and error text of the form
// "vantrel-cli: WHAT\nTry ...\n". ParseCliArguments depends on this exact prefix and on WHAT
// ending at the first newline.
CliArguments Mistake(const std::string& what) {
  CliArguments result;
  result.status = kStatusUsage;
  result.error = "vantrel-cli: " + what + "\n" + kTryHelp + "\n";
  return result;
}

// "COM3" (any letter case) or a device path such as /dev/ttyUSB0.
std::optional<CliPort> ParsePort(std::string_view text) {
  // A leading slash is enough to take the text as a device path, with no further check; comNumber
  // 0 marks it as a device rather than a COM number.
  if (!text.empty() && text.front() == '/') return CliPort{0, std::string(text)};
  // Four to six characters is "COM" plus one to three digits, from "COM3" (4) to "COM255" (6).
  if (text.size() < 4 || text.size() > 6) return std::nullopt;
  const std::string_view prefix = text.substr(0, 3);
  // Only the exact prefixes "COM" and "com" pass, so a mixed-case prefix such as "Com3" returns
  // nullopt.
  if (prefix != "COM" && prefix != "com") return std::nullopt;
  const std::string_view digits = text.substr(3);
  // Rejects signs, spaces and letters before conversion. Leading zeros pass, so "COM007" converts
  // to 7.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  // The digits are never empty here, because the length is at least 4. The default 0 only matters
  // if conversion fails.
  const int number = StrToIntDef(digits, 0);
  if (number < kMinComPort || number > kMaxComPort) return std::nullopt;
  return CliPort{number, {}};
}

// Pairs the exact, case-sensitive spelling of a command with its enum value. kCommands is searched
// linearly by ParseArguments.
struct CommandName {
  const char* name;
  CliCommand command;
};
constexpr CommandName kCommands[] = {
    {"connect", CliCommand::Connect}, {"list", CliCommand::List},   {"read", CliCommand::Read},
    {"verify", CliCommand::Verify},
    {"ramtest", CliCommand::RamTest}, {"identify", CliCommand::Identify}, {"import", CliCommand::Import},
    {"add-known", CliCommand::AddKnown}, {"flash", CliCommand::Flash}, {"probe", CliCommand::Probe},
    {"known", CliCommand::Known}, {"checksum", CliCommand::Checksum},
};

}  // namespace

// Returned as standard output by --help and -h. The exit statuses it lists match the CliStatus
// values the commands end with.
std::string CliUsage() {
  return "Usage: vantrel-cli [--port COMn|DEVICE] COMMAND [ARGUMENTS] [OPTIONS]\n"
         "\n"
         "Drives the HP calculator ROM reader board from a terminal, on the files of\n"
         "the program folder (the folder of this executable): the catalogue, the\n"
         "comparison data, the codes file and the port kept in vnt.dat.\n"
         "\n"
         "Commands:\n"
         "  connect                 PC Connect; prints the board's firmware version\n"
         "  list                    the catalogue, as the window lists it\n"
         "  read CHIP... [-o FILE] [--times 3] [--keep [--force]] [--quiet] [--json]\n"
         "                          reads each chip (display name, file ident, or ROM\n"
         "                          name when one definition has it) and\n"
         "                          prints its word lines; -o writes the words as .obj,\n"
         "                          .bin or .hex (one chip only); --times 3 reads three\n"
         "                          times and keeps the majority; --keep keeps a read as\n"
         "                          comparison data where none exists, but not words\n"
         "                          that differ from a public image or unstable words\n"
         "                          unless --force; --quiet prints only the verdict;\n"
         "                          --json one JSON object per chip\n"
         "  verify CHIP FILE [--quiet]\n"
         "                          reads the chip and compares it word by word with\n"
         "                          a dump FILE (.obj, .bin, .hex or hex text)\n"
         "  ramtest CHIP            the RAM test of the chip\n"
         "  identify FILE           a dump against the comparison files and the\n"
         "                          known chips table\n"
         "  import CHIP FILE [--force]\n"
         "                          the chip's comparison data from FILE, as the\n"
         "                          window's Import Comparison Data; words that are\n"
         "                          not the chip's public image are refused unless\n"
         "                          --force\n"
         "  add-known MODEL [PART...]\n"
         "                          definitions from the known chips table: every\n"
         "                          row of the model (a block without a part number\n"
         "                          by its made name, such as 34C-0800-1), or those\n"
         "                          named\n"
         "  probe [--bank 0|1] [--add] [--json]\n"
         "                          reads 0000-0FFF of bank 0, then of bank 1, without\n"
         "                          a definition, and names each 1K block from the\n"
         "                          known chips' public images; --add adds the chips\n"
         "                          found that the catalogue lacks, with the words\n"
         "                          read as their comparison data\n"
         "  checksum CHIP [PARTNER] reads the chip and prints Check ROM Checksum's\n"
         "                          lines; a bank-switched block takes its partner's\n"
         "                          words from PARTNER, read first, or from its\n"
         "                          comparison data\n"
         "  known [MODEL]           the known chips table: model, part, kind, start,\n"
         "                          bank, RAM, public image\n"
         "  flash FILE.hex [--yes]  re-flashes the board's firmware as the window's\n"
         "                          Re-Flash does: only with vntfug.dat in the program\n"
         "                          folder, and FILE must be its firmware.hex; --yes\n"
         "                          confirms that no ROM chip is in the board (else\n"
         "                          it asks on a terminal)\n"
         "\n"
         "Options:\n"
         "  --port COMn|DEVICE      the board's port (else the one vnt.dat keeps)\n"
         "  --link-ok               the Phi voltage link is set as the chip needs:\n"
         "                          go on without asking\n"
         "  --help, --version\n"
         "\n"
         "Before a read or a RAM test the tool names the voltage link position the\n"
         "chip needs and goes on with --link-ok or when answered y on a terminal.\n"
         "Ctrl+C, SIGTERM or SIGHUP stops the board and ends, at a prompt too; a\n"
         "second ends at once.\n"
         "\n"
         "Exit status:\n"
         "  0    done: every word matched its comparison data, or the public images\n"
         "       of the chip's model where it has none (or nothing to judge it by)\n"
         "  1    a chip that is not good: Fail marks, a public image that differs,\n"
         "       every word one value (an empty socket), unstable words of three\n"
         "       reads; a RAM test that failed, a dump that differs, a dump that no\n"
         "       comparison file or public image holds; words refused as comparison\n"
         "       data; a probe where nothing answered; a checksum that fails\n"
         "  2    the board or the port: time-out, invalid reply, port not open\n"
         "  3    bad arguments or files, or a refused voltage link; a checksum that\n"
         "       needs its partner's words\n"
         "  130  interrupted\n";
}

namespace {

// Options may stand before or after the command and its arguments, since all positional words are
// gathered first. The first mistake met returns at once. --help and --version also return as soon
// as they are reached, with status kStatusDone and no request, so "--help --bogus" prints the
// usage but "--bogus --help" is a mistake.
CliArguments ParseArguments(const std::vector<std::string>& arguments) {
  CliRequest request;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Consumes the following word by advancing i, so the loop does not look at it again, and
    // returns nullopt when the option is the last word. The value is taken as it is, even if it
    // starts with '-': "-o --json" uses "--json" as the file name.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    if (argument == "--help" || argument == "-h") {
      CliArguments result;
      result.output = CliUsage();
      return result;
    }
    if (argument == "--version") {
      CliArguments result;
      result.output = std::string("vantrel-cli ") + kProgramVersion + "\n";
      return result;
    }
    if (argument == "--port") {
      const std::optional<std::string> text = value();
      if (!text) return Mistake("--port needs a port, such as COM3 or /dev/ttyUSB0");
      // A later --port replaces an earlier one. A text that fails ParsePort leaves port empty,
      // which is what the next check tests.
      request.port = ParsePort(*text);
      if (!request.port) return Mistake("'" + *text + "' is no port: give COM1 to COM255 or a device path");
    } else if (argument == "-o" || argument == "--output") {
      request.output = value();
      if (!request.output) return Mistake(argument + " needs a file name");
      // The extension is checked here, before the command is known. A bad name fails even if the
      // command turns out not to be read.
      if (!ExportFormatOf(*request.output)) return Mistake("the file to write must end in .obj, .bin or .hex");
    } else if (argument == "--times") {
      const std::optional<std::string> text = value();
      // Only the exact words "1" and "3" are accepted; "2" or "03" is refused.
      if (!text || (*text != "1" && *text != "3")) return Mistake("--times takes 1 or 3");
      request.times = *text == "3" ? 3 : 1;
    } else if (argument == "--keep") {
      request.keep = true;
    } else if (argument == "--force") {
      request.force = true;
    } else if (argument == "--quiet" || argument == "-q") {
      request.quiet = true;
    } else if (argument == "--json") {
      request.json = true;
    } else if (argument == "--link-ok") {
      request.linkOk = true;
    } else if (argument == "--yes") {
      request.yes = true;
    } else if (argument == "--add") {
      request.add = true;
    } else if (argument == "--bank") {
      const std::optional<std::string> text = value();
      if (!text || (*text != "0" && *text != "1")) return Mistake("--bank takes 0 or 1");
      // bank is set even for "--bank 0". The later check tests whether the option was given, not
      // its number.
      request.bank = *text == "1" ? 1u : 0u;
    } else if (argument.size() > 1 && argument.front() == '-') {
      return Mistake("unknown option '" + argument + "'");
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.empty()) return Mistake("no command given");
  const std::string& name = positional.front();
  const CommandName* found = nullptr;
  for (const CommandName& command : kCommands) {
    if (name == command.name) found = &command;
  }
  if (found == nullptr) return Mistake("unknown command '" + name + "'");
  request.command = found->command;
  // The words after the command name. Each case below checks how many it needs.
  const std::vector<std::string> rest(positional.begin() + 1, positional.end());

  // These option checks run before the argument counts, so "list -o x.bin" reports the misplaced
  // option rather than the extra word.
  const bool reads = request.command == CliCommand::Read;
  if (request.yes && request.command != CliCommand::Flash) return Mistake("--yes goes with flash only");
  const bool probes = request.command == CliCommand::Probe;
  // times is compared with its default, so an explicit "--times 1" passes with any command.
  if (!reads && (request.output || request.times != 1 || request.keep)) {
    return Mistake("-o, --times and --keep go with read only");
  }
  if (request.json && !reads && !probes) return Mistake("--json goes with read and probe only");
  if ((request.bank || request.add) && !probes) return Mistake("--bank and --add go with probe only");
  if (request.quiet && !reads && request.command != CliCommand::Verify) {
    return Mistake("--quiet goes with read and verify only");
  }
  // --keep itself is allowed only with read, so in practice --force passes only with "read --keep"
  // or with import.
  if (request.force && !request.keep && request.command != CliCommand::Import) {
    return Mistake("--force goes with read --keep and import only");
  }
  // Every CliCommand has a case, so the request leaves this switch with its chips, file, model or
  // parts filled as that command needs.
  switch (request.command) {
    case CliCommand::Connect:
    case CliCommand::List:
    case CliCommand::Probe:
      if (!rest.empty()) return Mistake(name + " takes no arguments");
      break;
    case CliCommand::Checksum:
      if (rest.empty() || rest.size() > 2) return Mistake("checksum needs a chip, and may name its bank partner");
      // The partner is read first: the chip is the last read, which the check takes.
      request.chips = rest.size() == 2 ? std::vector<std::string>{rest[1], rest[0]} : rest;
      break;
    case CliCommand::Known:
      if (rest.size() > 1) return Mistake("known takes at most one model, such as 34C");
      // With no model given, model stays empty, which stands for every model.
      if (!rest.empty()) request.model = rest.front();
      break;
    case CliCommand::Read:
      if (rest.empty()) return Mistake("read needs a chip");
      if (request.output && rest.size() > 1) return Mistake("-o writes the words of one chip: name one chip");
      request.chips = rest;
      break;
    case CliCommand::Verify:
    case CliCommand::Import:
      if (rest.size() != 2) return Mistake(name + " needs a chip and a file");
      // The file is the second word, stored apart from chips, so chips holds exactly one entry.
      request.chips = {rest[0]};
      request.file = rest[1];
      break;
    case CliCommand::Identify:
      if (rest.size() != 1) return Mistake("identify needs one dump file");
      request.file = rest.front();
      break;
    case CliCommand::AddKnown:
      if (rest.empty()) return Mistake("add-known needs a model, such as 25");
      request.model = rest.front();
      // No part words leave parts empty, meaning every row of the model.
      request.parts.assign(rest.begin() + 1, rest.end());
      break;
    case CliCommand::RamTest:
      if (rest.size() != 1) return Mistake("ramtest needs one chip");
      request.chips = rest;
      break;
    case CliCommand::Flash:
      if (rest.size() != 1) return Mistake("flash needs one firmware file (.hex)");
      request.file = rest.front();
      break;
  }
  // On success, status stays kStatusDone and both texts stay empty. The caller runs the request.
  CliArguments result;
  result.request = std::move(request);
  return result;
}

}  // namespace

// Public entry point: the same result as ParseArguments, with the JSON form of a mistake added.
CliArguments ParseCliArguments(const std::vector<std::string>& arguments) {
  CliArguments result = ParseArguments(arguments);
  // A script that asked for JSON gets JSON, a mistake too.
  const bool json = std::find(arguments.begin(), arguments.end(), "--json") != arguments.end();
  // Help and version also have no request, but their status is kStatusDone, so only mistakes are
  // converted.
  if (json && !result.request && result.status != kStatusDone) {
    const std::string prefix = "vantrel-cli: ";
    // Recovers the WHAT given to Mistake by cutting the "vantrel-cli: " prefix and everything from
    // the first newline. For "--times 2 --json" it yields "--times takes 1 or 3", with status 3.
    // The error text is kept as well.
    const std::string what = result.error.substr(prefix.size(), result.error.find('\n') - prefix.size());
    result.output = ErrorJson(what, result.status) + "\n";
  }
  return result;
}

}  // namespace vantrel
