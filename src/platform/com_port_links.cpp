/*
 * Keeps the COM<n> symbolic links of a folder: names are read and built in one form (numbers 1 to
 * 255, no leading zero), each link is resolved to its final device so it can be matched against a
 * chosen device, and a link is made, or replaced by renaming a temporary link over it. Paths that
 * cannot be resolved come back empty and then match nothing. Failures carry the system's message,
 * which LinkFailureMessage turns into dialog text.
 */
#include "platform/com_port_links.h"

#include <algorithm>
#include <random>
#include <system_error>

#include "platform/serial_port.h"

namespace vantrel {
namespace fs = std::filesystem;

namespace {

std::string ComName(int number) { return "COM" + std::to_string(number); }

// The n of a name "COM<n>" written as the program writes it (no leading
// zero), or 0.
int ComNumberOf(const std::string& name) {
  // Four to six characters allow one to three digits after "COM", and a leading zero is refused so
  // each number has only one name: "COM12" gives 12, while "COM012" and "COM256" give 0.
  if (name.size() < 4 || name.size() > 6 || name.compare(0, 3, "COM") != 0 || name[3] == '0') return 0;
  int number = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number >= kMinComPort && number <= kMaxComPort ? number : 0;
}

// The path with every link followed; empty when resolving fails, as for a link that leads nowhere.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::canonical(path, error);
  return error ? fs::path() : resolved;
}

LinkResult Failure(const std::error_code& error) { return {LinkOutcome::Failed, error.message()}; }

}  // namespace

std::vector<ComLink> ReadComLinks(const fs::path& folder) {
  std::vector<ComLink> links;
  std::error_code error;
  // Iteration stops at the first error; an entry whose status cannot be read counts as no link and
  // is skipped.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const int number = ComNumberOf(entry->path().filename().string());
    std::error_code statusError;
    if (number == 0 || !entry->is_symlink(statusError)) continue;
    links.push_back({number, Resolved(entry->path())});
  }
  std::sort(links.begin(), links.end(), [](const ComLink& a, const ComLink& b) { return a.number < b.number; });
  return links;
}

std::vector<int> ComNumbersOf(const std::vector<ComLink>& links, const fs::path& device) {
  std::vector<int> numbers;
  const fs::path wanted = Resolved(device);
  // A device that does not resolve matches nothing, and links that lead nowhere hold an empty
  // device, so they never match either.
  if (wanted.empty()) return numbers;
  for (const ComLink& link : links) {
    if (link.device == wanted) numbers.push_back(link.number);
  }
  return numbers;
}

fs::path LastingDeviceName(const fs::path& device, const fs::path& identityFolder) {
  const fs::path wanted = Resolved(device);
  if (wanted.empty()) return device;
  std::vector<fs::path> names;
  std::error_code error;
  for (fs::directory_iterator entry(identityFolder, error), end; !error && entry != end; entry.increment(error)) {
    if (Resolved(entry->path()) == wanted) names.push_back(entry->path());
  }
  if (names.empty()) return device;
  // One adapter with several names (its interfaces): the same one every time.
  return *std::min_element(names.begin(), names.end());
}

LinkResult LinkComPort(const fs::path& folder, int number, const fs::path& device) {
  const fs::path name = folder / ComName(number);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(name, error);
  // Only a missing name goes on; any other error in reading it fails before anything is touched.
  if (error && error != std::errc::no_such_file_or_directory) return Failure(error);

  if (!fs::exists(status)) {
    // Nothing there: creating the link fails rather than replace whatever
    // appeared meanwhile.
    fs::create_symlink(device, name, error);
    return error ? Failure(error) : LinkResult{LinkOutcome::Linked, {}};
  }
  if (!fs::is_symlink(status)) return {LinkOutcome::NotALink, {}};

  // A new link beside the old one, renamed over it: the name never goes missing.
  std::random_device random;
  fs::path temporary;
  // A new random suffix is tried only while the temporary name is taken; after eight taken names
  // that error stands and the call fails.
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary = folder / ("." + ComName(number) + ".link-" + std::to_string(random()));
    fs::create_symlink(device, temporary, error);
    if (error != std::errc::file_exists) break;
  }
  if (error) return Failure(error);
  // The rename replaces the old link itself, not the device it leads to.
  fs::rename(temporary, name, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return Failure(error);
  }
  return {LinkOutcome::Linked, {}};
}

std::string LinkFailureMessage(int number, const fs::path& device, const LinkResult& result) {
  const std::string com = ComName(number);
  if (result.outcome == LinkOutcome::NotALink) {
    return "ERROR: " + com + " in the program folder is not a link\r\r" + "It was left as it is: move it away to link a port as " +
           com + ", or choose another number";
  }
  return "ERROR: Cannot link " + com + " to " + device.string() + "\r\r" + result.reason;
}

}  // namespace vantrel
