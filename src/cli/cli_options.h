#pragma once
// The command line of vantrel-cli: a subcommand, its chips or files, and the
// options. Standard C++ only, so that every case can be tested as a table.

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// Exit statuses, listed in --help and the README.
enum CliStatus : int {
  kStatusDone = 0,          // did what was asked; every word matched where comparison data exists
  kStatusMismatch = 1,      // a chip that is not good: Fail marks, a public image that differs, one value
                            // throughout, unstable words; a RAM test that failed, a dump that differs;
                            // words refused as comparison data
  kStatusBoard = 2,         // the board or the port: time-out, invalid reply, port not open
  kStatusUsage = 3,         // bad arguments or files, a refused voltage link
  kStatusInterrupted = 130, // Ctrl+C
};

enum class CliCommand { Connect, List, Read, Verify, RamTest, Identify, Import, AddKnown, Flash, Probe, Known, Checksum };

// Where the board is: COM port n as the window opens it, or a device.
struct CliPort {
  int comNumber = 0;   // 1..255, or 0 for a device
  std::string device;  // such as /dev/ttyUSB0
};

struct CliRequest {
  CliCommand command = CliCommand::Connect;
  std::vector<std::string> chips;  // read: one or more; verify, ramtest, import: one
  std::string file;                // verify, identify, import: the dump; flash: the firmware file
  std::string model;               // add-known; known: empty for every model
  std::vector<std::string> parts;  // add-known: the parts to add, or none for all
  std::optional<std::string> output;  // read -o FILE (.obj, .bin or .hex)
  std::optional<CliPort> port;        // else the port vnt.dat keeps
  int times = 1;                      // 1, or 3 for the majority of three reads
  bool keep = false;
  bool force = false;  // read --keep, import: keep words that differ from a public image all the same
  bool quiet = false;
  bool json = false;
  bool linkOk = false;
  bool yes = false;  // flash: the ROM chips are out of the board
  std::optional<unsigned> bank;  // probe: only this bank (0 or 1)
  bool add = false;              // probe: add the chips found that the catalogue lacks
};

// What the command line asks for: a request to run, or text to print and a
// status to end with at once (--help, --version, a mistake).
struct CliArguments {
  std::optional<CliRequest> request;
  int status = kStatusDone;
  std::string output;  // for standard output
  std::string error;   // for standard error
};

CliArguments ParseCliArguments(const std::vector<std::string>& arguments);

std::string CliUsage();

}  // namespace vantrel
