#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

#if !defined(_WIN32)
#include <sys/resource.h>

#include <csignal>
#endif

namespace vantrel {
namespace {

using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

std::string AllByteValues() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

TEST(WriteFileAtomicallyTest, CreatesAFileWithExactlyTheBytes) {
  TempFolder folder;
  const std::string path = folder.File("list.dat");
  ASSERT_TRUE(WriteFileAtomically(path, AllByteValues()));
  EXPECT_EQ(ReadBytes(path), AllByteValues());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"list.dat"});
}

TEST(WriteFileAtomicallyTest, ReplacesAnEarlierFile) {
  TempFolder folder;
  const std::string path = folder.File("list.dat");
  WriteBytes(path, "an earlier and longer content");
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"list.dat"});
}

TEST(WriteFileAtomicallyTest, WritesAnEmptyFile) {
  TempFolder folder;
  ASSERT_TRUE(WriteFileAtomically(folder.File("empty"), ""));
  EXPECT_EQ(std::filesystem::file_size(folder.File("empty")), 0u);
}

TEST(WriteFileAtomicallyTest, FailsIntoAFolderThatDoesNotExist) {
  TempFolder folder;
  EXPECT_FALSE(WriteFileAtomically(folder.File("missing/list.dat"), "x"));
  EXPECT_TRUE(folder.Names().empty());
}

TEST(WriteFileAtomicallyTest, FailsOverAFolderAndLeavesItAndNoTemporaryFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "taken");
  WriteBytes(folder.File("taken/inside"), "kept");
  EXPECT_FALSE(WriteFileAtomically(folder.File("taken"), "x"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "taken"));
  EXPECT_EQ(ReadBytes(folder.File("taken/inside")), "kept");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
}

#if !defined(_WIN32)
// A file-size limit makes the write fail part way, as a full disk would.
TEST(WriteFileAtomicallyTest, AWriteThatFailsPartWayKeepsTheEarlierFile) {
  TempFolder folder;
  const std::string path = folder.File("list.dat");
  WriteBytes(path, "earlier");

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WriteFileAtomically(path, std::string(4096, 'x'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(path), "earlier");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"list.dat"});
}
#endif

TEST(ReadWholeFileTest, ReadsEveryByte) {
  TempFolder folder;
  WriteBytes(folder.File("f"), AllByteValues());
  std::string bytes = "stale";
  ASSERT_TRUE(ReadWholeFile(folder.File("f"), bytes));
  EXPECT_EQ(bytes, AllByteValues());
}

TEST(ReadWholeFileTest, ReadsAnEmptyFile) {
  TempFolder folder;
  WriteBytes(folder.File("f"), "");
  std::string bytes = "stale";
  ASSERT_TRUE(ReadWholeFile(folder.File("f"), bytes));
  EXPECT_EQ(bytes, "");
}

TEST(ReadWholeFileTest, FailsOnAMissingFileAndOnAFolder) {
  TempFolder folder;
  std::string bytes;
  EXPECT_FALSE(ReadWholeFile(folder.File("missing"), bytes));
  EXPECT_FALSE(ReadWholeFile(folder.Path().string(), bytes));
}

}  // namespace
}  // namespace vantrel
