/*
 * Tests the atomic save, the whole-file read and the cleanup of leftover temporary files. Each
 * test uses its own fresh TempFolder, so it can check the exact set of names left behind. Passing
 * cases read the bytes back. Failing cases check that the earlier file, and any link, pipe or
 * folder in its place, stay as they were, along with the folder listing. POSIX-only cases use
 * file-size limits, fork, links and pipes to make a save fail part way, be killed mid-write or
 * meet something that is not a plain file. Several cases also check the failure reason the calls
 * fill in.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../../support/temp_folder.h"

#if !defined(_WIN32)
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#endif

namespace vantrel {
namespace {

using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

// Holds each byte value 0..255 once, so a round trip also checks zero bytes and values above 127,
// which a text mode, a zero terminator or a sign conversion could change.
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
  // A listing with only the target name shows the save left no temporary file beside it.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"list.dat"});
}

TEST(WriteFileAtomicallyTest, ReplacesAnEarlierFile) {
  TempFolder folder;
  const std::string path = folder.File("list.dat");
  // The earlier content is longer than the new one, so a save that overwrote in place without
  // truncating would leave trailing bytes and fail the check below.
  WriteBytes(path, "an earlier and longer content");
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"list.dat"});
}

TEST(WriteFileAtomicallyTest, WritesAnEmptyFile) {
  TempFolder folder;
  ASSERT_TRUE(WriteFileAtomically(folder.File("empty"), ""));
  // An empty string must still produce a file, of size zero, rather than no file.
  EXPECT_EQ(std::filesystem::file_size(folder.File("empty")), 0u);
}

TEST(WriteFileAtomicallyTest, FailsIntoAFolderThatDoesNotExist) {
  TempFolder folder;
  // The parent folder is missing, so the save fails before anything is created and the temporary
  // folder stays empty.
  EXPECT_FALSE(WriteFileAtomically(folder.File("missing/list.dat"), "x"));
  EXPECT_TRUE(folder.Names().empty());
}

TEST(WriteFileAtomicallyTest, FailsOverAFolderAndLeavesItAndNoTemporaryFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "taken");
  WriteBytes(folder.File("taken/inside"), "kept");
  // A folder in the target's place must be neither replaced nor emptied; the file inside it is
  // read back below to prove that.
  EXPECT_FALSE(WriteFileAtomically(folder.File("taken"), "x"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "taken"));
  EXPECT_EQ(ReadBytes(folder.File("taken/inside")), "kept");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
}

#if !defined(_WIN32)
// Runs `save` with the process's files limited to `bytes`: a write beyond
// fails part way, as on a full disk.
template <typename Save>
auto WithFileSizeLimit(rlim_t bytes, Save save) {
  // The current limit and the SIGXFSZ handler are saved first so both can be put back after `save`
  // runs, whatever it returns.
  rlimit saved{};
  if (getrlimit(RLIMIT_FSIZE, &saved) != 0) std::abort();
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal ending
  // the test process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard limit stays as it was, so the later setrlimit may
  // raise the soft limit again.
  small.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) std::abort();
  // `result` has the type `save` returns: bool for WriteFileAtomically, SaveKeepingCopy for
  // WriteFileKeepingCopy.
  const auto result = save();
  // The limit is restored before the handler, so no write runs under the small limit while SIGXFSZ
  // has its process-ending default.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  return result;
}

// A file-size limit makes the write fail part way, as a full disk would.
TEST(WriteFileAtomicallyTest, AWriteThatFailsPartWayKeepsTheEarlierFile) {
  TempFolder folder;
  const std::string path = folder.File("list.dat");
  WriteBytes(path, "earlier");

  // 4096 bytes against a 1024-byte limit: the first KiB can be written, so the write fails part
  // way rather than at once.
  const bool written = WithFileSizeLimit(1024, [&] { return WriteFileAtomically(path, std::string(4096, 'x')); });

  EXPECT_FALSE(written);
  // The earlier bytes surviving show the new ones never went into the data file itself, and the
  // listing below shows the partial temporary file was removed.
  EXPECT_EQ(ReadBytes(path), "earlier");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"list.dat"});
}
#endif

TEST(ReadWholeFileTest, ReadsEveryByte) {
  TempFolder folder;
  WriteBytes(folder.File("f"), AllByteValues());
  // The output string starts non-empty, so the check shows the read replaces its content rather
  // than appending to it.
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
  // The folder's own path must fail just as a missing file does.
  EXPECT_FALSE(ReadWholeFile(folder.Path().string(), bytes));
}

#if !defined(_WIN32)
namespace fs = std::filesystem;

TEST(WriteFileAtomicallyTest, ASaveThroughSymbolicLinksWritesTheTargetAndKeepsTheLinks) {
  TempFolder folder;
  fs::create_directory(folder.Path() / "data");
  WriteBytes(folder.File("data/real.dat"), "old");
  fs::create_symlink("data/real.dat", folder.Path() / "middle.dat");  // relative, in a chain
  // vnt.dat leads to middle.dat, which leads to data/real.dat, so the save has to follow two hops.
  fs::create_symlink(folder.Path() / "middle.dat", folder.Path() / "vnt.dat");

  ASSERT_TRUE(WriteFileAtomically(folder.File("vnt.dat"), "new"));

  // Both names are still links, so the new bytes went to the final target instead of replacing the
  // name the save was given.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.Path() / "vnt.dat")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.Path() / "middle.dat")));
  EXPECT_EQ(ReadBytes(folder.File("data/real.dat")), "new");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"data", "middle.dat", "vnt.dat"}));
}

TEST(WriteFileAtomicallyTest, ASaveThroughADanglingLinkCreatesItsTarget) {
  TempFolder folder;
  // The link leads to a name that does not exist yet; the save creates real.dat and leaves vnt.dat
  // a link.
  fs::create_symlink("real.dat", folder.Path() / "vnt.dat");
  ASSERT_TRUE(WriteFileAtomically(folder.File("vnt.dat"), "new"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.Path() / "vnt.dat")));
  EXPECT_EQ(ReadBytes(folder.File("real.dat")), "new");
}

// a and b lead to each other and never resolve; the save must fail with both links unchanged and
// no temporary file beside them.
TEST(WriteFileAtomicallyTest, ALinkLoopFails) {
  TempFolder folder;
  fs::create_symlink("b", folder.Path() / "a");
  fs::create_symlink("a", folder.Path() / "b");
  EXPECT_FALSE(WriteFileAtomically(folder.File("a"), "x"));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a", "b"}));
}

// What lies in a data file's place, directly or behind a link: none of it is
// a plain file, so reads and saves fail at once and leave it as it is.
struct NotAPlainFile {
  // Becomes the instance name through the lambda at the instantiation.
  const char* name;
  const char* device;  // linked as "vnt.dat"; null: a pipe of that name
};

class NotAPlainFileTest : public ::testing::TestWithParam<NotAPlainFile> {};

TEST_P(NotAPlainFileTest, ReadAndSaveFailAtOnceAndLeaveIt) {
  TempFolder folder;
  const std::string path = folder.File("vnt.dat");
  // Opening a pipe blocks until the other end is opened, and nothing here opens it, so a call that
  // tried to read or write it would hang; the two-second bound below catches that.
  if (GetParam().device == nullptr) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  } else {
    fs::create_symlink(GetParam().device, path);
  }
  // Taken through the link, so the final check compares what lies behind it: a character device,
  // the root folder or the pipe.
  const fs::file_type type = fs::status(path).type();
  const auto start = std::chrono::steady_clock::now();
  std::string bytes;
  EXPECT_FALSE(ReadWholeFile(path, bytes));
  EXPECT_FALSE(WriteFileAtomically(path, "x"));
  // Both calls together must end within two seconds, so neither may wait on the pipe or keep
  // reading the endless /dev/zero.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  EXPECT_EQ(folder.Names(), std::vector<std::string>{"vnt.dat"});
  // An unchanged type shows nothing was put in the path's place.
  EXPECT_EQ(fs::status(path).type(), type);
  if (GetParam().device != nullptr) {
    // The link still leads to the same device, so the save did not replace the link either.
    EXPECT_EQ(fs::read_symlink(path), GetParam().device);
  }
}

// One pipe, three character devices and the root folder; /dev/full fails writes and /dev/zero
// never ends, so only a refusal by file type keeps both calls quick and leaves everything
// unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, NotAPlainFileTest,
                         ::testing::Values(NotAPlainFile{"Pipe", nullptr}, NotAPlainFile{"Zero", "/dev/zero"},
                                           NotAPlainFile{"Full", "/dev/full"}, NotAPlainFile{"Null", "/dev/null"},
                                           NotAPlainFile{"Folder", "/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadWholeFileTest, RefusesAFileLargerThanTheBound) {
  TempFolder folder;
  const std::string path = folder.File("huge.dat");
  WriteBytes(path, "");
  fs::resize_file(path, kMaxDataFileBytes + 1);  // sparse: costs no disk
  std::string bytes;
  // The size alone must cause the refusal, even though the sparse file holds no written data.
  EXPECT_FALSE(ReadWholeFile(path, bytes));
  // A capacity below the bound shows no buffer of the file's size was reserved before the refusal.
  EXPECT_LT(bytes.capacity(), kMaxDataFileBytes);

  WriteBytes(path, "12345");
  // The optional third argument sets the bound: five bytes pass with 5 and fail with 4, so the
  // bound is inclusive.
  EXPECT_TRUE(ReadWholeFile(path, bytes, 5));
  EXPECT_FALSE(ReadWholeFile(path, bytes, 4));
}

// Run as root, the save gives the new file the old one's owner as well.
TEST(WriteFileAtomicallyTest, AReplacedFileKeepsItsPermissionsAndOwner) {
  TempFolder folder;
  const std::string path = folder.File("vnt.dat");
  WriteBytes(path, "old");
  // 0604 is not a mode that new files get by default, so keeping it cannot happen by chance.
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  const passwd* nobody = ::getpwnam("nobody");
  // Changing the owner needs root and an account to hand the file to; otherwise only the mode is
  // checked.
  const bool root = ::geteuid() == 0 && nobody != nullptr;
  if (root) {
    ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }

  ASSERT_TRUE(WriteFileAtomically(path, "new"));

  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
  // sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  if (root) {
    EXPECT_EQ(info.st_uid, nobody->pw_uid);
  }
  EXPECT_EQ(ReadBytes(path), "new");
}

// A save that the system kills part way, as kill -9 would: the file-size
// limit's signal ends the process in the middle of its write. Gives the name
// of what it leaves beside the file.
std::string LeftoverOfAKilledSave(const TempFolder& folder, const std::string& name) {
  WriteBytes(folder.File(name), "earlier");
  // The save runs in a child, so the signal that kills it does not end the test process.
  const pid_t child = ::fork();
  if (child == 0) {
    // Both the soft and hard limits are 1024, and SIGXFSZ is back to its default action, so the
    // first write past 1 KiB ends the child by signal.
    const rlimit small{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    // 4096 bytes overrun the limit; _exit is reached only if no write crosses it, which the status
    // check below reports.
    WriteFileAtomically(folder.File(name), std::string(4096, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The earlier content must survive a save killed mid-write.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed";
  EXPECT_EQ(ReadBytes(folder.File(name)), "earlier");
  // Returns the first listed name other than the data file, or an empty string when the killed
  // save left nothing.
  for (const std::string& entry : folder.Names()) {
    if (entry != name) return entry;
  }
  return {};
}

void MakeOld(const std::string& path) {
  namespace fs = std::filesystem;
  // Two minutes back, past the one-minute age before the cleanup removes a leftover.
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(2));
}

TEST(RemoveStaleTemporaryFilesTest, RemovesWhatKilledSavesLeftOnceItIsAMinuteOld) {
  namespace fs = std::filesystem;
  TempFolder folder;
  const std::string leftover = LeftoverOfAKilledSave(folder, "vnt.dat");
  // The leftover's name is the data file's name behind a dot, followed by .tmp- and a suffix.
  ASSERT_TRUE(leftover.starts_with(".vnt.dat.tmp-")) << leftover;
  EXPECT_TRUE(IsTemporaryFileName(leftover)) << leftover;
  const std::string definitionLeftover = LeftoverOfAKilledSave(folder, "VT-0101-21.rdf");
  EXPECT_TRUE(IsTemporaryFileName(definitionLeftover)) << definitionLeftover;

  // A save that may still be running is left alone.
  RemoveStaleTemporaryFiles(folder.WithSeparator());
  // A fresh leftover survives the first cleanup; only after both leftovers are made two minutes
  // old does the second cleanup remove them.
  EXPECT_TRUE(fs::exists(folder.File(leftover)));

  MakeOld(folder.File(leftover));
  MakeOld(folder.File(definitionLeftover));
  RemoveStaleTemporaryFiles(folder.WithSeparator());
  // Only the two data files remain, and the earlier content is untouched.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"VT-0101-21.rdf", "vnt.dat"}));
  EXPECT_EQ(ReadBytes(folder.File("vnt.dat")), "earlier");
}

TEST(RemoveStaleTemporaryFilesTest, TouchesNothingElse) {
  namespace fs = std::filesystem;
  TempFolder folder;
  // Old, but not the program's temporary files, or not plain files.
  const std::vector<std::string> kept = {"vnt.dat",          "vnt.dat.tmp-Ab12Cd",  ".vnt.dat.tmp-Ab12C",
                                         ".vnt.dat.tmp-Ab12Cde", ".vnt.dat.tmp-Ab$2Cd", "..tmp-Ab12Cd",
                                         ".vnt.dat.bak-Ab12Cd"};
  // Each kept name misses the pattern in one way: no leading dot, a five- or seven-character
  // suffix instead of six, a non-alphanumeric character, an empty base name, or .bak instead of
  // .tmp.
  for (const std::string& name : kept) {
    WriteBytes(folder.File(name), "keep");
    MakeOld(folder.File(name));
  }
  // A folder, a link and a pipe with names that match the pattern must stay, so only plain files
  // are removed.
  fs::create_directory(folder.File(".folder.tmp-Ab12Cd"));
  fs::create_symlink(folder.File("vnt.dat"), folder.File(".link.tmp-Ab12Cd"));
  ::mkfifo(folder.File(".pipe.tmp-Ab12Cd").c_str(), 0600);
  // The only name that matches: an old plain file, which must go.
  WriteBytes(folder.File(".x.tmp-Zz09aA"), "stale");
  MakeOld(folder.File(".x.tmp-Zz09aA"));

  RemoveStaleTemporaryFiles(folder.WithSeparator());

  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {".folder.tmp-Ab12Cd", ".link.tmp-Ab12Cd", ".pipe.tmp-Ab12Cd"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
  // vnt.dat still reads "keep", so nothing done with the .link entry reached the file it leads to.
  EXPECT_EQ(ReadBytes(folder.File("vnt.dat")), "keep");
  RemoveStaleTemporaryFiles(folder.File("missing") + "/");  // no folder: nothing happens
}

TEST(WriteFileKeepingCopyTest, KeepsTheFileItReplacesOverAnOlderCopyAndNeverOverAFolder) {
  namespace fs = std::filesystem;
  TempFolder folder;
  const std::string path = folder.File("A-67.hfl");
  const std::string copy = path + ".bak";
  // No earlier file exists, so the save succeeds without making a copy, and no .bak appears.
  SaveKeepingCopy save = WriteFileKeepingCopy(path, copy, AllByteValues());
  EXPECT_TRUE(save.saved);
  EXPECT_FALSE(save.copied) << "nothing to copy";
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"A-67.hfl"});
  // The second save moves the previous content into the copy.
  save = WriteFileKeepingCopy(path, copy, "newer");
  EXPECT_TRUE(save.saved && save.copied);
  EXPECT_EQ(ReadBytes(copy), AllByteValues());
  EXPECT_EQ(ReadBytes(path), "newer");
  // A third save overwrites the older copy with the content it replaces.
  ASSERT_TRUE(WriteFileKeepingCopy(path, copy, "newest").saved);
  EXPECT_EQ(ReadBytes(copy), "newer");

  // A link in the copy's place is replaced, and what it led to stays.
  WriteBytes(folder.File("elsewhere"), "elsewhere");
  fs::remove(copy);
  fs::create_symlink(folder.File("elsewhere"), copy);
  ASSERT_TRUE(WriteFileKeepingCopy(path, copy, "after the link").copied);
  // The copy is now a plain file, and the file the link led to keeps its bytes.
  EXPECT_FALSE(fs::is_symlink(copy));
  EXPECT_EQ(ReadBytes(copy), "newest");
  EXPECT_EQ(ReadBytes(folder.File("elsewhere")), "elsewhere");

  // A folder in the copy's place: neither file changes.
  fs::remove(copy);
  fs::create_directory(copy);
  // The save stops before writing: saved is false, copyFailed is true, and the reason is
  // kNotAPlainFile.
  save = WriteFileKeepingCopy(path, copy, "not written");
  EXPECT_FALSE(save.saved);
  EXPECT_TRUE(save.copyFailed);
  EXPECT_EQ(save.reason, kNotAPlainFile);
  EXPECT_TRUE(fs::is_directory(copy));
  EXPECT_EQ(ReadBytes(path), "after the link");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"A-67.hfl", "A-67.hfl.bak", "elsewhere"}));
}

// A save that fails part way (a file-size limit, as a full disk) leaves the
// file and its older copy as they were.
TEST(WriteFileKeepingCopyTest, ASaveThatFailsKeepsTheFileAndTheOlderCopy) {
  TempFolder folder;
  const std::string path = folder.File("A-67.hfl");
  WriteBytes(path, "earlier");
  WriteBytes(path + ".bak", "older");

  // The 4096-byte write fails under the 1024-byte limit, so the copy is not made either and .bak
  // keeps its older content.
  const SaveKeepingCopy save =
      WithFileSizeLimit(1024, [&] { return WriteFileKeepingCopy(path, path + ".bak", std::string(4096, 'x')); });

  EXPECT_FALSE(save.saved);
  EXPECT_FALSE(save.copied);
  // The system's text for the error a write past the file-size limit gives while SIGXFSZ is
  // ignored.
  EXPECT_EQ(save.reason, "File too large");
  EXPECT_EQ(ReadBytes(path), "earlier");
  EXPECT_EQ(ReadBytes(path + ".bak"), "older");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"A-67.hfl", "A-67.hfl.bak"}));
}

TEST(WriteFileAtomicallyTest, AFailureSaysWhy) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "taken");
  // A link that leads to itself fails as a loop.
  std::filesystem::create_symlink("loop", folder.Path() / "loop");
  std::filesystem::create_symlink("/dev/null", folder.Path() / "null");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing/list.dat", "No such file or directory"},
      {"taken", kNotAPlainFile},
      {"null", kNotAPlainFile},
      {"loop", "Too many levels of symbolic links"},
  };
  // Each case fills the reason argument: the system's text for a missing folder or a loop, and
  // kNotAPlainFile for a folder or a device.
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_FALSE(WriteFileAtomically(folder.File(c.name), "x", reason)) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
}
#endif

}  // namespace
}  // namespace vantrel
