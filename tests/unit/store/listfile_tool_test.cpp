// vantrel-listfile run as a process, as a user runs it.
#if defined(VANTREL_LISTFILE) && !defined(_WIN32)

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/temp_folder.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

class ListFileToolTest : public ::testing::Test {
 protected:
  // Runs the tool with `arguments` (already quoted for the shell) and `input` on stdin.
  ToolRun Tool(const std::string& arguments, std::string_view input = "") {
    WriteBytes(folder_.File("stdin"), input);
    const std::string command = std::string("'") + VANTREL_LISTFILE + "' " + arguments + " <'" +
                                folder_.File("stdin") + "' >'" + folder_.File("stdout") + "' 2>'" +
                                folder_.File("stderr") + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(folder_.File("stdout")),
            ReadBytes(folder_.File("stderr"))};
  }
  std::string Quoted(std::string_view name) { return "'" + folder_.File(name) + "'"; }

  TempFolder folder_;
};

TEST_F(ListFileToolTest, DecodePrintsEachLineWithANewline) {
  WriteBytes(folder_.File("codes.dat"), EncodeBinaryList({"0~NOP~0~", "", "\xb5 ~"}));
  const ToolRun run = Tool("decode " + Quoted("codes.dat"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "0~NOP~0~\n\n\xb5 ~\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(ListFileToolTest, EncodeWritesTheLinesOfStandardInput) {
  const ToolRun run = Tool("encode " + Quoted("new.dat"), "first\r\nsecond\rthird\n\nlast");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadBytes(folder_.File("new.dat")), EncodeBinaryList({"first", "second", "third", "", "last"}));
}

TEST_F(ListFileToolTest, DecodedTextEncodesToTheSameBytes) {
  const std::string original = EncodeBinaryList({"a", "", "  b // c", "\x01\xff"});
  WriteBytes(folder_.File("a.dat"), original);
  const ToolRun decoded = Tool("decode " + Quoted("a.dat"));
  ASSERT_EQ(decoded.exitCode, 0);
  ASSERT_EQ(Tool("encode " + Quoted("b.dat"), decoded.out).exitCode, 0);
  EXPECT_EQ(ReadBytes(folder_.File("b.dat")), original);
}

TEST_F(ListFileToolTest, EncodingNothingWritesAnEmptyList) {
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
  WriteBytes(folder_.File("damaged.dat"), EncodeBinaryList({"a line", "another"}).substr(0, 10));
  WriteBytes(folder_.File("plain.txt"), "not scrambled\n");
  std::string arguments = GetParam().arguments;
  if (const auto at = arguments.find("FOLDER"); at != std::string::npos) {
    arguments.replace(at, 6, folder_.Path().string());
  }
  const ToolRun run = Tool(arguments, "x\n");
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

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
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "taken"));
}

TEST_F(ListFileToolTest, HelpListsTheExitCodes) {
  const ToolRun run = Tool("--help");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* text : {"decode FILE", "encode FILE", "  3  ", "  4  ", "  5  "}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vantrel

#endif
