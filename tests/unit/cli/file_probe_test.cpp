#include "cli/file_probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "../../support/temp_folder.h"

namespace vantrel {
namespace {

struct Probe {
  const char* name;
  std::string path;
  std::optional<std::string> why;
};

// The system's reason for each path a save cannot write; nothing for one it
// can, and the probe leaves no file behind either way.
TEST(FileProbeTest, NamesTheSystemsReason) {
  const fixtures::TempFolder folder;
  std::ofstream(folder.File("old.bin")) << "words";
  std::filesystem::create_directory(folder.File("folder.bin"));
  const Probe cases[] = {
      {"a new file", folder.File("new.bin"), std::nullopt},
      {"a file there", folder.File("old.bin"), std::nullopt},
      {"a relative name", "new.bin", std::nullopt},
      {"missing folder", folder.File("missing/x.bin"), "No such file or directory"},
      {"a file as folder", folder.File("old.bin/x.bin"), "Not a directory"},
      {"a folder in its place", folder.File("folder.bin"), "Is a directory"},
      {"a device", "/dev/full", "not a plain file"},
  };
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator());
  };
  const auto before = entries();
  for (const Probe& c : cases) EXPECT_EQ(WhyNotWritable(c.path), c.why) << c.name;
  EXPECT_EQ(entries(), before);
}

}  // namespace
}  // namespace vantrel
