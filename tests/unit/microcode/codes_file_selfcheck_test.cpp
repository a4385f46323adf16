// The shipped codes file against the instruction set's reference facts, for
// every model: each word's text, carry and test flag.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "catalogue/definition_record.h"
#include "microcode/opcode_table.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

// One line of the reference file: the carry and test flags, the models field with trailing blanks
// cut, and the instruction text.
struct ReferenceWord {
  bool carry = false;
  bool test = false;
  std::string models;
  std::string text;
};

// woodstock_words.txt: "word  flags  models  text", "#" starts a comment line.
std::vector<ReferenceWord> LoadReference() {
  // One slot per opcode, indexed by its code; a code with no line keeps the defaults.
  std::vector<ReferenceWord> words(kOpcodeCount);
  std::ifstream file(VANTREL_WOODSTOCK_WORDS);
  std::string line;
  int count = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The first three characters are the code in hex; -1 marks anything else.
    const int code = StrToHexDef(line.substr(0, 3), -1);
    // 16 characters reach at least one character of the text, which starts at column 15.
    if (code < 0 || code >= kOpcodeCount || line.size() < 16) {
      ADD_FAILURE() << "bad reference line: " << line;
      continue;
    }
    ReferenceWord& word = words[static_cast<std::size_t>(code)];
    // Fixed columns: C at column 5 marks carry, T at column 6 marks a test, and columns 9 to 12
    // hold the models.
    word.carry = line[5] == 'C';
    word.test = line[6] == 'T';
    word.models = line.substr(9, 4);
    while (!word.models.empty() && word.models.back() == ' ') word.models.pop_back();
    word.text = line.substr(15);
    ++count;
  }
  // Every data line counts, so the total must equal kOpcodeCount.
  EXPECT_EQ(count, kOpcodeCount) << "reference words read from " << VANTREL_WOODSTOCK_WORDS;
  return words;
}

TextList LoadShippedRecords() {
  TextList records;
  EXPECT_TRUE(LoadBinaryFile(VANTREL_CODES_FILE, records)) << VANTREL_CODES_FILE;
  DeleteComments(records);
  return records;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

class ShippedCodesFile : public ::testing::Test {
 protected:
  // Both files are read once for the suite and shared by its tests; the pointers live until
  // TearDownTestSuite.
  static void SetUpTestSuite() {
    reference_ = new std::vector<ReferenceWord>(LoadReference());
    records_ = new TextList(LoadShippedRecords());
  }
  static void TearDownTestSuite() {
    delete reference_;
    delete records_;
  }
  static const std::vector<ReferenceWord>& Reference() { return *reference_; }
  static const TextList& Records() { return *records_; }

 private:
  static inline std::vector<ReferenceWord>* reference_ = nullptr;
  static inline TextList* records_ = nullptr;
};

TEST_F(ShippedCodesFile, GivesTheReferenceInstructionForEveryWordOfEveryModel) {
  for (std::string_view model : aCalcModels) {
    SCOPED_TRACE(model);
    const OpcodeTable table = BuildOpcodeTable(Records(), model);
    ASSERT_EQ(table.size(), 1024u);
    // Words whose reference models read 6797 apply only to models 67 and 97; on other models they
    // must read No Instruction, with no carry.
    const bool cardReader = model == "67" || model == "97";
    std::set<int> none;
    for (int value = 0; value < kOpcodeCount; ++value) {
      const ReferenceWord& expected = Reference()[static_cast<std::size_t>(value)];
      const aCodeData& entry = table[static_cast<std::size_t>(value)];
      const std::string code = IntToHex(static_cast<std::uint32_t>(value), 3);
      if (expected.models == "6797" && !cardReader) {
        EXPECT_EQ(entry.acdText, "No Instruction") << code;
        EXPECT_FALSE(entry.acdCarry) << code;
      } else {
        EXPECT_EQ(entry.acdText, expected.text) << code;
        EXPECT_EQ(entry.acdCarry, expected.carry) << code;
      }
      // A word is a test exactly when its text starts with if, No Instruction aside.
      EXPECT_EQ(StartsWith(entry.acdText, "if "), expected.test && entry.acdText != "No Instruction") << code;
      if (entry.acdText == "No Instruction") none.insert(value);
    }
    // Models 67 and 97 have 2 empty words and the others 23 more, the words marked 6797; 348 and
    // 370 are empty on every model.
    EXPECT_EQ(none.size(), cardReader ? 2u : 25u);
    EXPECT_TRUE(none.count(0x348) && none.count(0x370));
  }
}

// The word classes, from the bits of each word: the reference facts agree
// with the instruction set's layout.
TEST_F(ShippedCodesFile, AgreesWithTheWordLayout) {
  const OpcodeTable table = BuildOpcodeTable(Records(), "97");
  int carries = 0;
  int tests = 0;
  for (int value = 0; value < kOpcodeCount; ++value) {
    const aCodeData& entry = table[static_cast<std::size_t>(value)];
    const std::string code = IntToHex(static_cast<std::uint32_t>(value), 3);
    const std::string target = IntToHex(static_cast<std::uint32_t>(value >> 2), 2);
    const int op = value >> 5;             // arithmetic operation
    const int group = (value >> 2) & 0xF;  // special group
    bool setsCarry = false;
    bool isTest = false;
    // The low two bits choose the class: 1 is jsb and 3 is go to, both to value >> 2, so 0x0A5 is
    // jsb $29; class 2 decides carry and test from op, bits 5 to 9, and class 0 decides its tests
    // from group, bits 2 to 5.
    switch (value & 3) {
      case 1:
        EXPECT_EQ(entry.acdText, "jsb $" + target) << code;
        break;
      case 3:
        EXPECT_EQ(entry.acdText, "go to $" + target) << code;
        break;
      case 2:
        setsCarry = (op >= 9 && op <= 13) || (op >= 15 && op <= 21) || op == 28;
        isTest = op >= 22 && op <= 27;
        break;
      default:
        isTest = group == 5 || group == 7 || group == 9 || group == 11;
        break;
    }
    EXPECT_EQ(entry.acdCarry, setsCarry) << code << " " << entry.acdText;
    EXPECT_EQ(StartsWith(entry.acdText, "if "), isTest) << code << " " << entry.acdText;
    carries += entry.acdCarry;
    tests += isTest;
  }
  // Totals over all 1024 words of model 97.
  EXPECT_EQ(carries, 104);
  EXPECT_EQ(tests, 112);
}

TEST_F(ShippedCodesFile, RecordsAreWellFormed) {
  std::set<std::string> codes;
  for (const std::string& record : Records()) {
    SCOPED_TRACE(record);
    // Nine ~ marks, the last one ending the record.
    EXPECT_EQ(std::count(record.begin(), record.end(), '~'), 9);
    EXPECT_EQ(record.back(), '~');
    const std::string code = GTW(record, ocmCodeWS);
    const int value = StrToHexDef(code, -1);
    ASSERT_TRUE(value >= 0 && value < kOpcodeCount);
    EXPECT_EQ(code, IntToHex(static_cast<std::uint32_t>(value), 3)) << "three upper-case digits";
    EXPECT_TRUE(codes.insert(code).second) << "one record per code";
    std::string binary;
    // The binary field spells the code in ten bits, high bit first: 0x0A5 is 0010100101.
    for (int bit = 9; bit >= 0; --bit) binary += ((value >> bit) & 1) ? '1' : '0';
    EXPECT_EQ(GTW(record, ocmBinary), binary);
    const std::string models = GTW(record, ocmModels);
    EXPECT_TRUE(models == "AM" || models == "6797") << models;
    const std::string carry = GTW(record, ocmCarry);
    EXPECT_TRUE(carry == "0" || carry == "1") << carry;
    // These four fields stay empty in the shipped file.
    for (int field : {ocmCode01, ocmCodeCS, ocmCode10, ocmDebugReg}) EXPECT_EQ(GTW(record, field), "");
  }
  // 1022 records leave 2 of the 1024 codes without one, as many as the No Instruction words of 67
  // and 97.
  EXPECT_EQ(codes.size(), 1022u);
}

TEST_F(ShippedCodesFile, DecodesAndEncodesToTheSameBytes) {
  std::string bytes;
  // The whole file must come back byte for byte from its decoded lines.
  ASSERT_TRUE(ReadWholeFile(VANTREL_CODES_FILE, bytes));
  TextList lines;
  ASSERT_TRUE(DecodeBinaryList(bytes, lines));
  EXPECT_EQ(EncodeBinaryList(lines), bytes);
}

}  // namespace
}  // namespace vantrel
