#pragma once
// The program folder's COM entries: "COM<n>" is a symbolic link to the serial
// device that COM port n opens. The program makes such links when the user
// picks a port; it never replaces anything that is not a link.

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

struct ComLink {
  int number = 0;
  std::filesystem::path device;  // where the link leads, resolved; empty when it leads nowhere
};

// Every COM<n> link (n from 1 to 255) in `folder`, by ascending number.
std::vector<ComLink> ReadComLinks(const std::filesystem::path& folder);

// The numbers of the links among `links` that lead to `device`.
std::vector<int> ComNumbersOf(const std::vector<ComLink>& links, const std::filesystem::path& device);

enum class LinkOutcome {
  Linked,
  NotALink,  // a file or folder of that name is in the way; it was left as it is
  Failed,    // the system refused; nothing changed
};

struct LinkResult {
  LinkOutcome outcome = LinkOutcome::Failed;
  std::string reason;  // the system's reason when it failed
};

// The name under which the system keeps `device` by its identity (USB
// adapters have one in /dev/serial/by-id): a link to it stays with the adapter
// when it comes back under another ttyUSB number. `device` itself when none
// of the links in `identityFolder` leads to it.
std::filesystem::path LastingDeviceName(const std::filesystem::path& device,
                                        const std::filesystem::path& identityFolder = "/dev/serial/by-id");

// Makes COM<number> in `folder` a link to `device`. An existing link of that
// name is replaced in one step, so the name always leads somewhere.
LinkResult LinkComPort(const std::filesystem::path& folder, int number, const std::filesystem::path& device);

// The message box text for a link that was not made.
std::string LinkFailureMessage(int number, const std::filesystem::path& device, const LinkResult& result);

}  // namespace vantrel
