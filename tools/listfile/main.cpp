// vantrel-listfile: reads and writes the program's scrambled list files, so
// that they can be looked at and edited as plain text.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "store/binary_list_file.h"

namespace {

// The same codes are listed in kHelp, so a new one belongs in both places.
enum ExitCode : int {
  kOk = 0,
  kUnreadableInput = 1,
  kUsage = 2,
  kMissingFile = 3,
  kDamagedFile = 4,
  kWriteFailed = 5,
};

constexpr std::string_view kHelp =
    "usage: vantrel-listfile decode FILE\n"
    "       vantrel-listfile encode FILE\n"
    "\n"
    "decode  prints the lines of the list file FILE, each followed by a newline.\n"
    "encode  reads text from standard input and writes it to FILE as a list file,\n"
    "        one line for each line of the text (a line ends at CR LF, CR or LF).\n"
    "        An existing FILE is replaced whole, or not at all.\n"
    "\n"
    "Bytes are passed through unchanged; a line cannot hold CR or LF.\n"
    "\n"
    "exit codes:\n"
    "  0  done\n"
    "  1  standard input could not be read\n"
    "  2  wrong arguments\n"
    "  3  FILE does not exist or is not a plain file (decode)\n"
    "  4  FILE is damaged: not a complete list file, or unreadable (decode)\n"
    "  5  the output could not be written\n";

// Prefixes the tool's name, prints to standard error and returns `code`, so callers can write
// `return Fail(...)`.
int Fail(int code, const std::string& message) {
  std::cerr << "vantrel-listfile: " << message << "\n";
  return code;
}

int Decode(const std::string& path) {
  std::error_code error;
  // This overload does not throw: a path whose status cannot be read gives a status that exists()
  // rejects, so it is reported as missing.
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return Fail(kMissingFile, path + ": no such file");
  if (std::filesystem::is_directory(status)) return Fail(kMissingFile, path + ": is a folder, not a list file");
  if (!std::filesystem::is_regular_file(status)) {
    return Fail(kMissingFile, path + ": is not a plain file (a device, a pipe or a socket)");
  }
  vantrel::TextList lines;
  if (!vantrel::LoadBinaryFile(path, lines)) {
    return Fail(kDamagedFile, path + ": not a complete list file (damaged, truncated or unreadable)");
  }
  std::string text;
  // Every line, the last included, ends in a newline, and an empty list prints nothing. Writing
  // one string lets a single check below cover the whole output.
  for (const std::string& line : lines) text.append(line).append(1, '\n');
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout.flush();
  // Checked after the flush, so that errors that only show when the buffer is written out are
  // caught too.
  if (!std::cout) return Fail(kWriteFailed, "could not write to standard output");
  return kOk;
}

// The whole of standard input; false when it cannot be read (closed, a folder).
bool ReadStandardInput(std::string& text) {
  char buffer[64 * 1024];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, count);
  return std::ferror(stdin) == 0;
}

int Encode(const std::string& path) {
  std::string text;
  if (!ReadStandardInput(text)) return Fail(kUnreadableInput, "could not read standard input");
  if (!vantrel::SaveBinaryFile(path, vantrel::SplitLines(text))) {
    return Fail(kWriteFailed, path + ": could not write the file (is its folder there and writable?); "
                                     "any earlier file of that name is unchanged");
  }
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Standard input is read only through C stdio and standard output is written only through C++
  // streams, so unsyncing cannot reorder either of them.
  std::ios::sync_with_stdio(false);
  // --help is honoured only when it stands alone. With other arguments it is rejected by the
  // option check below.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << kHelp;
    return kOk;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // A lone "-" is not an option, so "decode -" passes through as a path.
    if (argument.size() > 1 && argument.front() == '-') {
      return Fail(kUsage, "unknown option \"" + std::string(argument) + "\" (see --help)");
    }
  }
  // A wrong argument count prints the full help to standard error, without the tool-name prefix.
  if (argc != 3) {
    std::cerr << kHelp;
    return kUsage;
  }
  const std::string_view command = argv[1];
  const std::string path = argv[2];
  if (command == "decode") return Decode(path);
  if (command == "encode") return Encode(path);
  return Fail(kUsage, "unknown command \"" + std::string(command) + "\" (use decode or encode; see --help)");
}
