// The voltage question before a read or a RAM test, and its ignore box.

#include "board/voltage_warning.h"

#include "board/rom_read.h"
#include "catalogue/definition_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// Gives the same answer to every question and keeps each text shown, so a case can check both
// whether it was asked and with which words.
class AnsweringDialog : public ConfirmationDialog {
 public:
  explicit AnsweringDialog(std::optional<bool> answer) : answer_(answer) {}
  std::optional<bool> Confirm(std::string_view text) override {
    shown.emplace_back(text);
    return answer_;
  }
  std::vector<std::string> shown;

 private:
  std::optional<bool> answer_;
};

TEST(VoltWarningTest, AsksForTheChipsLinkAndKeepsTheIgnoreBoxOnOk) {
  struct Case {
    const char* name;
    bool ignoring;
    bool minus12V;
    std::optional<bool> answer;  // nothing: Cancel; else the ignore box on OK
    bool goesOn;
    bool ignoringAfter;
    std::vector<std::string> shown;
  };
  // answer is what the dialog returns: nothing for Cancel, otherwise the state of the ignore box
  // on OK. When the box is already ticked, nothing is shown and the call returns true. Cancel
  // returns false and leaves the box unticked.
  const Case cases[] = {
      {"-12 V, OK", false, true, false, true, false,
       {"The Phi voltage link should be in the -12V position\r\rContinue?"}},
      {"ground, OK", false, false, false, true, false,
       {"The Phi voltage link should be in the -GND position\r\rContinue?"}},
      {"OK with the box ticked", false, true, true, true, true,
       {"The Phi voltage link should be in the -12V position\r\rContinue?"}},
      {"Cancel, even with the box ticked", false, false, std::nullopt, false, false,
       {"The Phi voltage link should be in the -GND position\r\rContinue?"}},
      {"ignored: not asked", true, true, std::nullopt, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnsweringDialog dialog(c.answer);
    bool bIgnrMsgs = c.ignoring;
    // Starts empty for each case, so no case inherits a link position from another.
    std::optional<bool> ignoredMinus12V;
    EXPECT_EQ(VoltWarning(bIgnrMsgs, ignoredMinus12V, c.minus12V, dialog), c.goesOn);
    EXPECT_EQ(bIgnrMsgs, c.ignoringAfter);
    EXPECT_EQ(dialog.shown, c.shown);
  }
}

// The tick holds while the link stays where it was: a chip that needs the
// other position is asked about whatever the tick, and its answer holds next.
TEST(VoltWarningTest, TheIgnoreBoxHoldsOnlyForTheLinkPositionItWasTickedFor) {
  struct Step {
    bool minus12V;
    std::optional<bool> answer;  // the ignore box on OK; nothing: Cancel
    bool asked;
    bool goesOn;
  };
  // Each case is a run of steps sharing one box and one remembered position. In the first case, a
  // tick at -12V spares the next -12V chip. A GND chip is then asked despite the tick and ticked
  // again, which spares the next GND chip, and back at -12V the question is asked once more.
  const struct {
    const char* name;
    bool tickedInSettings;  // else nothing is ticked at first
    std::vector<Step> steps;
  } cases[] = {
      {"ticked at -12V, then a GND chip, then -12V again",
       false,
       {{true, true, true, true}, {true, {}, false, true}, {false, true, true, true}, {false, {}, false, true},
        {true, true, true, true}}},
      {"the other position cancelled: nothing goes, the tick stays for -12V",
       false,
       {{true, true, true, true}, {false, std::nullopt, true, false}, {true, {}, false, true}}},
      {"unticked at GND: asked every time after",
       false,
       {{true, true, true, true}, {false, false, true, true}, {false, false, true, true}, {true, false, true, true}}},
      {"a tick from the settings holds for the first chip's position",
       true,
       {{false, {}, false, true}, {false, {}, false, true}, {true, true, true, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both values carry across the steps of a case while each step gets a fresh dialog, so only
    // what VoltWarning kept decides the next step.
    bool bIgnrMsgs = c.tickedInSettings;
    std::optional<bool> ignoredMinus12V;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      AnsweringDialog dialog(step.answer);
      EXPECT_EQ(VoltWarning(bIgnrMsgs, ignoredMinus12V, step.minus12V, dialog), step.goesOn);
      EXPECT_EQ(dialog.shown.size(), step.asked ? 1u : 0u);
      // The check on shown keeps a step that should have asked, but did not, from reading past an
      // empty vector.
      if (step.asked && !dialog.shown.empty()) {
        EXPECT_EQ(dialog.shown[0], step.minus12V ? kMinus12VoltQuestion : kGroundVoltQuestion);
      }
    }
  }
}

TEST(VoltWarningTest, TheReadLogsItsLinkPosition) {
  EXPECT_EQ(VoltageLinkLine(true), "Phi voltage link in the -12V position");
  EXPECT_EQ(VoltageLinkLine(false), "Phi voltage link in the GND position");
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(SelectedChipTest, TheReadAndTheVoltageQuestionTakeTheirPartsOfTheDefinition) {
  // Fields are split at ~ and the numeric ones are read in hex. So 10400 gives 0x10400, 0400 gives
  // 0x400, and 230 gives 0x230 for the bank word out and 0x230 shifted six bits left for the word
  // in. The file ident joins the first two fields with a hyphen.
  const DefinitionRecord record = DefinitionOfLine("1818-0229~67~10400~0400~10~10~-1~-1~230~-1~a note~0~0~0~");
  const SelectedChip read = ChipOf(record);
  EXPECT_EQ(read.iRomStart, 0x10400);
  EXPECT_EQ(read.iRomSize, 0x400);
  EXPECT_EQ(read.iBScodeOut, 0x230);
  EXPECT_EQ(read.iBScodeIn, 0x230 << 6);
  EXPECT_TRUE(read.bBSinit);
  EXPECT_TRUE(read.bIfGotoModel);
  EXPECT_EQ(read.sCalcModel, "67");
  EXPECT_EQ(read.sFileIdent, "1818-0229-67");
  EXPECT_TRUE(read.bMinus12V);

  // The -12V flag comes out false when the fields that set it hold 0, hold something that is not a
  // number, or are missing from a short line.
  EXPECT_FALSE(ChipOf(DefinitionOfLine("1818-0229~67~0~400~0~0~0~0~0~0~~0~0~0~")).bMinus12V);
  EXPECT_FALSE(ChipOf(DefinitionOfLine("1818-0229~67~0~400~0~0~0~0~0~x~~0~0~0~")).bMinus12V);
  EXPECT_FALSE(ChipOf(DefinitionOfLine("short~")).bMinus12V);
}

}  // namespace
}  // namespace vantrel
