// vantrel-boardsim: plays the ROM reader board on a pseudo-terminal linked as
// COM<n> in a program folder. See UsageText for the command line.

#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "boardsim/board.h"
#include "boardsim/byte_record.h"
#include "boardsim/com_link.h"
#include "boardsim/command_line.h"
#include "boardsim/pseudo_terminal.h"
#include "boardsim/rom_image_file.h"
#include "boardsim/server.h"
#include "boardsim/stop_signals.h"

namespace {

using namespace vantrel::boardsim;

constexpr int kExitBadSetUp = 1;
constexpr int kExitUnexpectedBytes = 3;

std::string Count(std::size_t count, const char* thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::uint64_t DrawSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

int Serve(ProgramOptions options) {
  if (!options.seedGiven) options.board.seed = DrawSeed();
  for (const ProgramOptions::RomFile& rom : options.romFiles) {
    for (RomImage& image : LoadRomImages(rom.start, rom.path)) options.board.roms.push_back(std::move(image));
  }
  const BoardSettings settings = options.board;

  StopSignals stopSignals;
  PseudoTerminal terminal;
  std::unique_ptr<ByteRecord> record;
  if (!options.recordPath.empty()) record = std::make_unique<ByteRecord>(options.recordPath);
  ComLink link(options.folder, options.com, terminal.DevicePath());

  Board board(settings);
  std::cerr << "vantrel-boardsim: firmware version " << static_cast<int>(settings.version)
            << ", faults: " << DescribeFaults(settings.faults) << ", seed " << settings.seed << std::endl;
  std::cout << "ready COM" << options.com << " -> " << terminal.DevicePath() << std::endl;

  Server server(board, terminal, record.get(), stopSignals.Descriptor(), {{options.pace, options.latency}, options.once});
  if (server.Run() == Server::Ending::HungUp) {
    std::cerr << "vantrel-boardsim: hung up after " << Count(board.BytesSent(), "byte") << ", as told" << std::endl;
  }
  if (!board.Unexpected().empty()) {
    std::cerr << "vantrel-boardsim: " << Count(board.Unexpected().size(), "unexpected byte")
              << " received (seed " << settings.seed << ")" << std::endl;
    return kExitUnexpectedBytes;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (auto error = ParseCommandLine(arguments, options)) {
    std::cerr << "vantrel-boardsim: " << *error << std::endl;
    return kExitBadSetUp;
  }
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  try {
    return Serve(std::move(options));
  } catch (const std::exception& error) {
    std::cerr << "vantrel-boardsim: " << error.what() << std::endl;
    return kExitBadSetUp;
  }
}
