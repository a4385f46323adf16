/*
 * Answers --help, -h and --version on the given stream before any window is made, returning exit
 * status 0; any other start goes on.
 */
#include "app/program_options.h"

#include <string_view>

namespace vantrel {

std::optional<int> AnswerProgramOptions(int argc, const char* const* argv, std::ostream& out) {
  // argv[0] is skipped and unknown arguments are passed over, so in "vantrel -style fusion
  // --version" only --version is answered; the first of these options met wins.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      out << "Usage: vantrel\n"
             "\n"
             "Drives the HP calculator ROM reader board on a serial port, in one window.\n"
             "It takes no arguments: every file it keeps lies in the folder of the\n"
             "executable (the settings in vnt.dat). COM port N is the file COM<N> in that\n"
             "folder when there is one (a link to /dev/ttyUSB0, say), otherwise /dev/ttyS<N-1>.\n"
             "An interrupt or terminate signal closes it as its window's close button does.\n"
             "\n"
             "  --help     show this text\n"
             "  --version  show the version\n";
      return 0;
    }
    if (argument == "--version") {
      out << "Vantrel " << kProgramVersion << "\n";
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace vantrel
