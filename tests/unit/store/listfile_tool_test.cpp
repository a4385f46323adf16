// vantrel-listfile run as a process, as a user runs it.
#if defined(VANTREL_LISTFILE) && !defined(_WIN32)

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "../../support/temp_folder.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

// Result of one run: the exit code, or -1 when the shell did not exit normally, and everything the
// run wrote to stdout and stderr.
struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

class ListFileToolTest : public ::testing::Test {
 protected:
  // Runs the tool with `arguments` (already quoted for the shell) and `input` on stdin.
  ToolRun Tool(const std::string& arguments, std::string_view input = "") {
    // Standard input always comes from a file, empty by default, so the tool never waits on the
    // terminal.
    WriteBytes(folder_.File("stdin"), input);
    // The program path, arguments and paths are pasted into one shell line. The single quotes
    // around paths rely on the test folder's path holding no quote.
    return Run(Program() + " " + arguments + " <'" + folder_.File("stdin") + "'");
  }
  // Runs `command` (the tool's output goes to files; a hang fails after 20 s).
  ToolRun Run(const std::string& command) {
    // timeout -s KILL 20 ends a run that blocks, such as opening a FIFO with no writer, so the
    // test reports a wrong result instead of hanging. Output goes to files that are read back
    // afterwards.
    const std::string full = "timeout -s KILL 20 " + command + " >'" + folder_.File("stdout") + "' 2>'" +
                             folder_.File("stderr") + "'";
    const int status = std::system(full.c_str());
    // WEXITSTATUS means something only after a normal exit, so any other outcome gives -1, which
    // no expected exit code matches.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(folder_.File("stdout")),
            ReadBytes(folder_.File("stderr"))};
  }
  // VANTREL_LISTFILE is the tool's path. This whole file compiles only when it is defined and the
  // platform is not Windows.
  static std::string Program() { return std::string("'") + VANTREL_LISTFILE + "'"; }
  std::string Quoted(std::string_view name) { return "'" + folder_.File(name) + "'"; }

  TempFolder folder_;
};

TEST_F(ListFileToolTest, DecodePrintsEachLineWithANewline) {
  // The input comes from the library's EncodeBinaryList, so the empty line and the byte above 0x7F
  // must reach stdout exactly as stored, each followed by LF.
  WriteBytes(folder_.File("codes.dat"), EncodeBinaryList({"0~NOP~0~", "", "\xb5 ~"}));
  const ToolRun run = Tool("decode " + Quoted("codes.dat"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "0~NOP~0~\n\n\xb5 ~\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(ListFileToolTest, EncodeWritesTheLinesOfStandardInput) {
  // Standard input breaks at CR LF, a lone CR and a lone LF. The blank line between two LFs is
  // kept, and the last line counts without a break: five lines.
  const ToolRun run = Tool("encode " + Quoted("new.dat"), "first\r\nsecond\rthird\n\nlast");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadBytes(folder_.File("new.dat")), EncodeBinaryList({"first", "second", "third", "", "last"}));
}

TEST_F(ListFileToolTest, DecodedTextEncodesToTheSameBytes) {
  // Decoded output ends every line with LF. Encoding that text again must give the original bytes,
  // including a line that looks like a comment and the bytes 0x01 and 0xFF.
  const std::string original = EncodeBinaryList({"a", "", "  b // c", "\x01\xff"});
  WriteBytes(folder_.File("a.dat"), original);
  const ToolRun decoded = Tool("decode " + Quoted("a.dat"));
  ASSERT_EQ(decoded.exitCode, 0);
  ASSERT_EQ(Tool("encode " + Quoted("b.dat"), decoded.out).exitCode, 0);
  EXPECT_EQ(ReadBytes(folder_.File("b.dat")), original);
}

TEST_F(ListFileToolTest, EncodingNothingWritesAnEmptyList) {
  // Empty input gives a list of zero lines, not one empty line.
  EXPECT_EQ(Tool("encode " + Quoted("empty.dat")).exitCode, 0);
  EXPECT_EQ(ReadBytes(folder_.File("empty.dat")), EncodeBinaryList({}));
}

struct FailureCase {
  std::string_view name;
  std::string arguments;  // FOLDER stands for the test's folder
  int exitCode;
  std::string_view message;  // part of what stderr says
};

class ListFileToolFailureTest : public ListFileToolTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ListFileToolFailureTest, SaysWhatWentWrongWithItsOwnExitCode) {
  // The failure cases use two inputs: the first 10 bytes of a real encoding, which cut the body
  // short, and a text file that was never scrambled.
  WriteBytes(folder_.File("damaged.dat"), EncodeBinaryList({"a line", "another"}).substr(0, 10));
  WriteBytes(folder_.File("plain.txt"), "not scrambled\n");
  std::string arguments = GetParam().arguments;
  // Only the first FOLDER is replaced. Each argument string in the table holds at most one.
  if (const auto at = arguments.find("FOLDER"); at != std::string::npos) {
    arguments.replace(at, 6, folder_.Path().string());
  }
  // Input "x\n" is given so that encode cases reach the point of writing.
  const ToolRun run = Tool(arguments, "x\n");
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  // Only part of stderr is matched, but stdout must stay empty in every failure.
  EXPECT_EQ(run.out, "");
}

// Exit codes by kind: 2 for bad usage, 3 for an input path that is missing or not a plain file, 4
// for a file that opens but is not a complete list, and 5 for output that cannot be written.
INSTANTIATE_TEST_SUITE_P(Cases, ListFileToolFailureTest, ::testing::Values(
    FailureCase{"NoArguments", "", 2, "usage:"},
    FailureCase{"OneArgument", "decode", 2, "usage:"},
    FailureCase{"UnknownCommand", "show 'FOLDER/damaged.dat'", 2, "unknown command \"show\""},
    FailureCase{"MissingFile", "decode 'FOLDER/missing.dat'", 3, "missing.dat: no such file"},
    FailureCase{"Folder", "decode 'FOLDER'", 3, "is a folder"},
    FailureCase{"TruncatedFile", "decode 'FOLDER/damaged.dat'", 4, "damaged.dat: not a complete list file"},
    FailureCase{"PlainTextFile", "decode 'FOLDER/plain.txt'", 4, "plain.txt: not a complete list file"},
    FailureCase{"MissingOutputFolder", "encode 'FOLDER/none/out.dat'", 5, "out.dat: could not write"},
    FailureCase{"OutputIsAFolder", "encode 'FOLDER'", 5, "could not write"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListFileToolTest, AFailedEncodeKeepsTheEarlierFile) {
  std::filesystem::create_directory(folder_.Path() / "taken");
  EXPECT_EQ(Tool("encode " + Quoted("taken"), "x\n").exitCode, 5);
  // The folder in the output's place survives the failed encode as a folder.
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "taken"));
}

TEST_F(ListFileToolTest, AnUnknownOptionIsNamed) {
  for (const char* option : {"-x", "--verbose"}) {
    // An option placed before the command is rejected by name with usage code 2, before any file
    // is looked at.
    const ToolRun run = Tool(std::string(option) + " decode " + Quoted("a.dat"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(std::string("unknown option \"") + option + "\""), std::string::npos) << run.err;
  }
}

TEST_F(ListFileToolTest, UnreadableStandardInputIsExitCodeOneWithAMessage) {
  // Two ways stdin fails: "<&-" closes it, and a redirect from a folder gives a descriptor that
  // cannot be read. Both exit with 1, and out.dat never appears.
  for (const std::string& input : {std::string("<&-"), "<'" + folder_.Path().string() + "'"}) {
    const ToolRun run = Run(Program() + " encode " + Quoted("out.dat") + " " + input);
    EXPECT_EQ(run.exitCode, 1) << input;
    EXPECT_NE(run.err.find("could not read standard input"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "out.dat"));
  }
}

// Files that are not plain files: each fails at once (the run is killed
// after 20 s), with its exit code, and stays what it was.
TEST_F(ListFileToolTest, PipesAndDevicesFailAtOnceAndStay) {
  const std::string fifo = folder_.File("pipe.dat");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO with no writer would block an open for reading, and /dev/zero never ends. Both sit
  // behind .dat names, one of them reached through a link.
  std::filesystem::create_symlink("/dev/zero", folder_.Path() / "zero.dat");

  EXPECT_EQ(Tool("decode " + Quoted("pipe.dat")).exitCode, 3);
  EXPECT_EQ(Tool("decode " + Quoted("zero.dat")).exitCode, 3);
  EXPECT_EQ(Tool("decode /dev/zero").exitCode, 3);
  // Encoding to the FIFO fails with 5, and the FIFO stays a FIFO rather than being replaced by a
  // regular file.
  EXPECT_EQ(Tool("encode " + Quoted("pipe.dat"), "x\n").exitCode, 5);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  // A device node of its own, so that a fault cannot replace the system's /dev/full.
  const std::string full = folder_.File("full");
  // mknod needs privilege. Where it fails, the check is skipped, not failed.
  if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
    EXPECT_EQ(Tool("encode " + Quoted("full"), "x\n").exitCode, 5);
    // symlink_status checks the node itself, which must still be a character device after the
    // failed write.
    EXPECT_TRUE(std::filesystem::is_character_file(std::filesystem::symlink_status(full)));
  }
}

TEST_F(ListFileToolTest, AnEncodeThroughALinkWritesItsTargetAndKeepsTheLink) {
  WriteBytes(folder_.File("real.dat"), "old");
  std::filesystem::create_symlink("real.dat", folder_.Path() / "vnt.dat");
  EXPECT_EQ(Tool("encode " + Quoted("vnt.dat"), "a\n").exitCode, 0);
  // The link must still be a link afterwards, with only its target's content replaced.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(folder_.Path() / "vnt.dat")));
  EXPECT_EQ(ReadBytes(folder_.File("real.dat")), EncodeBinaryList({"a"}));
}

// The tests run as root, which may write anything; these cases run the tool
// as the unprivileged user nobody, from a copy it may execute.
class ListFileToolAsNobodyTest : public ListFileToolTest {
 protected:
  void SetUp() override {
    nobody_ = ::getpwnam("nobody");
    // Without root, or with no nobody account, the whole fixture's tests are skipped.
    if (::geteuid() != 0 || nobody_ == nullptr) GTEST_SKIP() << "needs root to become nobody";
    // At 0755, nobody can reach files in the test folder but cannot create any there. "shared" is
    // 0777, so nobody may create and rename files in it.
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
    std::filesystem::create_directory(folder_.Path() / "shared");
    ASSERT_EQ(::chmod(folder_.File("shared").c_str(), 0777), 0);
    // The copy sits in the 0755 folder and is made 0755, so nobody can execute it.
    std::filesystem::copy_file(VANTREL_LISTFILE, folder_.File("vantrel-listfile"));
    ASSERT_EQ(::chmod(folder_.File("vantrel-listfile").c_str(), 0755), 0);
  }
  // encode FILE as nobody, with one line "new" on standard input.
  int EncodeAsNobody(const std::string& file) {
    WriteBytes(folder_.File("stdin"), "new\n");
    // setpriv changes the user and group and clears supplementary groups, so the run gets none of
    // root's rights.
    return Run("setpriv --reuid=nobody --regid=nogroup --clear-groups '" + folder_.File("vantrel-listfile") +
               "' encode '" + file + "' <'" + folder_.File("stdin") + "'")
        .exitCode;
  }
  // A file of nobody's holding "old", with `mode`.
  std::string OwnFile(const std::string& name, mode_t mode) {
    const std::string path = folder_.File(name);
    WriteBytes(path, "old");
    EXPECT_EQ(::chown(path.c_str(), nobody_->pw_uid, nobody_->pw_gid), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }
  static mode_t Mode(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    return info.st_mode & 07777;
  }

  const passwd* nobody_ = nullptr;
};

TEST_F(ListFileToolAsNobodyTest, AFileTheUserMayNotWriteIsNotReplaced) {
  for (const mode_t mode : {mode_t{0444}, mode_t{0000}}) {
    // nobody owns the file and may write the folder, so a rename over it would be possible. The
    // tool must still refuse a file whose mode denies writing: exit 5, content and mode kept, and
    // "shared" holding only the one entry. OwnFile rewrites "old" on each pass as root.
    const std::string path = OwnFile("shared/vnt.dat", mode);
    EXPECT_EQ(EncodeAsNobody(path), 5) << std::oct << mode;
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(Mode(path), mode);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path() / "shared"), {}), 1);
  }
}

TEST_F(ListFileToolAsNobodyTest, AWritableFileInAFolderThatRefusesNewFilesIsWrittenInPlace) {
  // nobody cannot create a temporary file beside it here, so success with the mode unchanged shows
  // the file was rewritten in place.
  const std::string path = OwnFile("vnt.dat", 0640);  // the folder is root's, 0755
  EXPECT_EQ(EncodeAsNobody(path), 0);
  EXPECT_EQ(ReadBytes(path), EncodeBinaryList({"new"}));
  EXPECT_EQ(Mode(path), 0640u);
}

// On a full file system the in-place save reserves the new size before it
// writes: it fails before a byte of the file changes, and the file stays
// whole. The file system is a small tmpfs, mounted where only this test sees it.
TEST_F(ListFileToolAsNobodyTest, AnInPlaceSaveOnAFullFileSystemLeavesTheFileWhole) {
  const std::string disk = folder_.File("disk");
  std::filesystem::create_directory(disk);
  std::string lines;
  // 500 lines of 31 fixed characters, a 1-to-3-digit number and a LF come to 500 × 32 + 1390 =
  // 17390 bytes. That is more than the tmpfs holds once dd has filled it.
  for (int i = 0; i < 500; ++i) lines += "a line of the new list, number " + std::to_string(i) + "\n";
  WriteBytes(folder_.File("stdin"), lines);
  const std::string file = disk + "/vnt.dat";
  // Every path is the test's own temporary folder: no quote inside.
  const std::string script =
      "mount -t tmpfs -o size=64k,mode=0755 vantrel-full " + disk + " || exit 99; "
      "printf old >" + file + " && chown nobody:nogroup " + file + " && chmod 0640 " + file + " || exit 98; "
      "dd if=/dev/zero of=" + disk + "/filler bs=4096 2>/dev/null; "
      "setpriv --reuid=nobody --regid=nogroup --clear-groups " + folder_.File("vantrel-listfile") + " encode " + file +
      " <" + folder_.File("stdin") + "; echo $? >" + folder_.File("status") + "; cp " + file + " " +
      folder_.File("after");
  // unshare -m runs the script in a mount namespace of its own. The exit code is that of its last
  // command, cp, so 0 means the steps ran to the end.
  const int exitCode = Run("unshare -m sh -c '" + script + "'").exitCode;
  // 127 is the shell's code for a command that was not found.
  if (exitCode == 99 || exitCode == 127) GTEST_SKIP() << "no small file system can be mounted here";
  ASSERT_EQ(exitCode, 0);
  EXPECT_EQ(ReadBytes(folder_.File("status")), "5\n");
  EXPECT_EQ(ReadBytes(folder_.File("after")), "old");
}

TEST_F(ListFileToolAsNobodyTest, AReplacedFileKeepsItsPermissions) {
  const std::string path = OwnFile("shared/vnt.dat", 0640);
  EXPECT_EQ(EncodeAsNobody(path), 0);
  EXPECT_EQ(ReadBytes(path), EncodeBinaryList({"new"}));
  // The file in the writable folder is replaced, but it must end up with its old 0640 mode.
  EXPECT_EQ(Mode(path), 0640u);
  EXPECT_EQ(EncodeAsNobody(folder_.File("shared/fresh.dat")), 0);  // a new file: umask of the user
}

TEST_F(ListFileToolTest, HelpListsTheExitCodes) {
  const ToolRun run = Tool("--help");
  EXPECT_EQ(run.exitCode, 0);
  // "  3  ", "  4  " and "  5  " are the exit codes as set off by two spaces in the help text.
  for (const char* text : {"decode FILE", "encode FILE", "  3  ", "  4  ", "  5  "}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vantrel

#endif
