// "Read ROM" and "Check RAM" from the main window in this process, with the
// real serial port, against the board simulator on a pseudo-terminal: reads
// with and without comparison data, a chip that differs in a few words, RAM
// tests passing and failing, Stop and close during a read, and a board that
// hangs up mid-read. Every test ends with the simulator reporting no byte it
// did not expect.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "app/confirm_dialog.h"
#include "e2e_support.h"
#include "run_until.h"
#include "platform/number_text.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

using gui_test::ChooseChip;
using gui_test::Control;
using gui_test::ProgramFolder;
using gui_test::ScriptedBoxes;
using gui_test::WhenModalOpens;
using gui_test::StartForm2;
using namespace e2e_test;

// A wait fails when the log has not grown for this long: a read on a loaded
// machine takes its time, a program that has stopped fails.
constexpr int kStallMs = 20000;
constexpr int kWords = 1024;
// ROM name 1820-9999, model 67, 1024 words at 400, RAM bank 1 (16 registers).
constexpr const char* kChip = "1820-9999~67~400~400~10~10~0~0~0~-1~e2e~0~0~0~";
constexpr const char* kChipIdent = "1820-9999-67";

std::vector<int> ChipWords() {
  std::vector<int> words;
  for (int i = 0; i < kWords; ++i) words.push_back((i * 389 + 17) % 1024);
  return words;
}

// The words as an image file for the simulator; its path.
std::string WriteImage(const ProgramFolder& folder, const std::vector<int>& words) {
  const std::string path = folder.FilePath(QStringLiteral("chip.txt")).toStdString();
  std::ofstream file(path);
  for (int word : words) file << IntToHex(static_cast<std::uint32_t>(word), 3) << '\n';
  return path;
}

void WriteComparison(const ProgramFolder& folder, const std::vector<int>& words) {
  TextList lines;
  for (int word : words) lines.push_back(IntToHex(static_cast<std::uint32_t>(word), 3));
  QVERIFY(SaveBinaryFile(folder.FilePath(QString::fromLatin1(kChipIdent) + ".hfl").toStdString(), lines));
}

// A program folder with the codes file and the chip's definition.
void SetUp(const ProgramFolder& folder) {
  QVERIFY(QFile::copy(QStringLiteral(VANTREL_CODES_FILE), folder.FilePath(QStringLiteral("OCM.dat"))));
  folder.AddDefinition(kChip);
}

// Runs the event loop until `done`, while the log grows.
template <typename Done>
bool Until(TForm2& form, Done done) {
  return RunWhileProgressing(done, [&form] { return form.Log().LineCount(); }, kStallMs);
}

// The main window up, PC Connect answered, the chip selected.
std::unique_ptr<TForm2> StartWithChip(const ProgramFolder& folder, bool askVoltage = false) {
  auto form = StartForm2(folder);
  if (!Until(*form, [&] { return HasLine(*form, "Query: PC Connect... >OK") && form->Cycle().IsIdle(); })) {
    return nullptr;
  }
  ChooseChip(*form, 0);
  form->IgnoreVoltageQuestion(!askVoltage);
  return form;
}

void PressReadRom(TForm2& form, Qt::KeyboardModifiers modifiers = {}) {
  QTest::mousePress(Control<QPushButton>(form, "RRbutt"), Qt::LeftButton, modifiers);
  QTest::mouseRelease(Control<QPushButton>(form, "RRbutt"), Qt::LeftButton, modifiers);
}

// Answers the next voltage question with OK, ticking "Ignore these messages"
// when told; the text it showed goes to `shown`.
void AnswerVoltageQuestion(bool ignore, QString& shown) {
  WhenModalOpens<TcnfrmFM>([ignore, &shown](TcnfrmFM& dialog) {
    shown = dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text();
    dialog.findChild<QCheckBox*>(QStringLiteral("ignrCB"))->setChecked(ignore);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
  });
}

// The word lines of the last read (of the chip at `start`).
std::vector<std::string> WordLines(TForm2& form, const std::string& start = "00400") {
  const std::vector<std::string> lines = form.Log().Lines();
  auto header = std::find(lines.rbegin(), lines.rend(), "ROM Read Start Address:  = $" + start);
  if (header == lines.rend()) return {};
  auto first = header.base() + 1;
  auto end = std::find_if(first, lines.end(), [](const std::string& line) { return line.empty() || line.starts_with("ERROR"); });
  return {first, end};
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The words of word lines: the hex word after the address.
std::vector<std::string> WordsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) words.push_back(line.substr(line.find("  ") + 2, 3));
  return words;
}

}  // namespace

class RomReadRamTestTest : public QObject {
  Q_OBJECT

 private slots:
  void aFirstReadIsKeptAsComparisonDataAndASecondReadMatchesIt() {
    ProgramFolder folder;
    SetUp(folder);
    auto board = StartBoard(folder, 1, {"--rom", "400=" + WriteImage(folder, ChipWords())});
    ScriptedBoxes boxes;
    auto form = StartWithChip(folder, true);
    QVERIFY(form);

    const auto* filePanel = Control<QLabel>(*form, "panel7");
    QCOMPARE(filePanel->text(), QStringLiteral("File=N"));
    QString question;
    AnswerVoltageQuestion(true, question);
    MessageScript::Expect(BoxKind::YesNo, true);  // no comparison data: go on
    MessageScript::Expect(BoxKind::YesNo, true);  // keep this read as comparison data
    PressReadRom(*form);
    QVERIFY(Until(*form, [&] { return HasLine(*form, "Updating comparion file... >OK"); }));
    QCOMPARE(filePanel->text(), QStringLiteral("File=Y"));  // at once, not at the next selection
    QCOMPARE(question, QStringLiteral("The Phi voltage link should be in the -12V position\n\nContinue?"));
    QVERIFY(form->IgnoresVoltageQuestion());
    QVERIFY(HasLine(*form, "Calculator Model:        = HP-67"));
    QCOMPARE(WordLines(*form).size(), std::size_t{kWords});
    QVERIFY(QFile::exists(folder.FilePath(QString::fromLatin1(kChipIdent) + ".hfl")));

    PressReadRom(*form);  // the question is ignored now; the comparison data is there
    QVERIFY(Until(*form, [&] { return CountLines(form->Log().Lines(), "Success!") == 2 && form->Cycle().IsIdle(); }));
    const std::vector<std::string> lines = WordLines(*form);
    QCOMPARE(lines.size(), std::size_t{kWords});
    for (const std::string& line : lines) QVERIFY2(EndsWith(line, "OK"), line.c_str());
    QCOMPARE(lines.front().substr(0, 10), std::string("0400  011 "));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  // The README's demo: the run command's folder and simulator.
  void theReadmeDemoChipsReadAndTestAsTold() {
    ProgramFolder folder;
    AddDemoCatalogue(folder);
    auto board = StartBoard(folder, 1, DemoBoardOptions());
    ScriptedBoxes boxes;
    auto form = StartForm2(folder);
    QVERIFY(Until(*form, [&] { return HasLine(*form, "Query: PC Connect... >OK") && form->Cycle().IsIdle(); }));
    auto read = [&](const std::string& chip, Qt::KeyboardModifiers modifiers = {}) {
      const int before = CountLines(form->Log().Lines(), "Success!");
      if (!SelectChip(*form, chip)) return false;
      PressReadRom(*form, modifiers);
      return Until(*form, [&] { return CountLines(form->Log().Lines(), "Success!") > before && form->Cycle().IsIdle(); });
    };
    auto marked = [](const std::vector<std::string>& lines, const std::string& tail) {
      return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.size() > 35 && line.find(tail, 35) != std::string::npos;
      });
    };

    // Every word of VT-0101 21 OK; the voltage question, ticked to be ignored.
    QString question;
    AnswerVoltageQuestion(true, question);
    QVERIFY(read("VT-0101 21"));
    QCOMPARE(question, QStringLiteral("The Phi voltage link should be in the -12V position\n\nContinue?"));
    const std::vector<std::string> first = WordLines(*form, "00000");
    QCOMPARE(first.size(), std::size_t{0x400});
    QCOMPARE(marked(first, "OK"), 0x400);
    QVERIFY(HasLine(*form, "1024 words, 0 Fail"));

    // VT-0303 67, second bank, needs the link at GND: asked again whatever
    // the tick; three words Fail with their reference word.
    question.clear();
    AnswerVoltageQuestion(true, question);
    QVERIFY(read("VT-0303 67"));
    QCOMPARE(question, QStringLiteral("The Phi voltage link should be in the -GND position\n\nContinue?"));
    const std::vector<std::string> second = WordLines(*form, "10000");
    QCOMPARE(second.size(), std::size_t{0x400});
    QCOMPARE(marked(second, "Fail  < "), 3);
    QCOMPARE(marked(second, "OK"), 0x400 - 3);
    {
      // The position just before the command line, the verdict after "Success!".
      const std::vector<std::string> lines = form->Log().Lines();
      const auto command = std::find(lines.rbegin(), lines.rend(), "Cmd: Read ROM... >OK");
      QVERIFY(command != lines.rend() && *(command + 1) == "Phi voltage link in the GND position");
      const auto success = std::find(lines.rbegin(), lines.rend(), "Success!");
      QVERIFY(success != lines.rend());
      QVERIFY(QRegularExpression("^1024 words, 3 Fail: 1[0-3][0-9A-F]{3} 1[0-3][0-9A-F]{3} 1[0-3][0-9A-F]{3}$")
                  .match(QString::fromStdString(*(success - 2)))
                  .hasMatch());
    }

    // No comparison data: go on, and the first read is offered as such.
    std::vector<std::vector<std::string>> ownWords{WordsOf(first), WordsOf(second)};
    for (const auto& [chip, start, words] : {std::tuple{"VT-0202 25", "00400", 0x400}, {"VT-0404 29C", "00800", 0x800}}) {
      question.clear();
      AnswerVoltageQuestion(true, question);  // -12V, then GND: asked each time
      MessageScript::Expect(BoxKind::YesNo, true);   // no comparison data: go on
      MessageScript::Expect(BoxKind::YesNo, false);  // do not keep this read
      QVERIFY(read(chip));
      const std::vector<std::string> lines = WordLines(*form, start);
      QCOMPARE(lines.size(), static_cast<std::size_t>(words));
      QCOMPARE(marked(lines, "OK") + marked(lines, "Fail"), 0);
      QVERIFY(!question.isEmpty());
      QTRY_VERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
      ownWords.push_back(WordsOf(lines));
    }
    // Each demo chip reads words of its own.
    for (std::size_t a = 0; a < ownWords.size(); ++a) {
      for (std::size_t b = a + 1; b < ownWords.size(); ++b) {
        const std::size_t shared = std::min(ownWords[a].size(), ownWords[b].size());
        QVERIFY(!std::equal(ownWords[a].begin(), ownWords[a].begin() + static_cast<long>(shared), ownWords[b].begin()));
      }
    }

    // Check RAM passes on VT-0202 25 and fails register 5 on VT-0303 67.
    for (const auto& [chip, passes] : {std::pair{"VT-0202 25", true}, {"VT-0303 67", false}}) {
      question.clear();
      AnswerVoltageQuestion(true, question);  // -12V after GND, then GND again
      QVERIFY(SelectChip(*form, chip));
      const int before = CountLines(form->Log().Lines(), "Cmd: Check Data... >OK");
      QTest::mouseClick(Control<QPushButton>(*form, "WDbutt"), Qt::LeftButton);
      QVERIFY(Until(*form, [&] {
        return form->Cycle().IsIdle() && CountLines(form->Log().Lines(), "Cmd: Check Data... >OK") > before;
      }));
      const std::vector<std::string> lines = form->Log().Lines();
      QCOMPARE(lines[lines.size() - 2], std::string(passes ? "Completed - RAM Test Passed" : "Completed - RAM Test Failed"));
      QVERIFY(!question.isEmpty());
    }
    QCOMPARE(CountLines(form->Log().Lines(), "Reading: 5   Fail"), 2);  // both passes
    QCOMPARE(CountLines(form->Log().Lines(), "Completed - RAM Test Failed"), 1);

    // Shift brings the voltage question back.
    QVERIFY(form->IgnoresVoltageQuestion());
    question.clear();
    AnswerVoltageQuestion(false, question);
    QVERIFY(read("VT-0101 21", Qt::ShiftModifier));
    QVERIFY(!question.isEmpty());
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  void wordsThatDifferFromTheComparisonDataAreMarkedFail() {
    ProgramFolder folder;
    SetUp(folder);
    WriteComparison(folder, ChipWords());
    std::vector<int> words = ChipWords();
    const std::set<int> changed{0, 77, 1023};
    for (int i : changed) words[static_cast<std::size_t>(i)] ^= 0x100;
    auto board = StartBoard(folder, 1, {"--rom", "400=" + WriteImage(folder, words)});
    ScriptedBoxes boxes;
    auto form = StartWithChip(folder);
    QVERIFY(form);

    PressReadRom(*form);
    QVERIFY(Until(*form, [&] { return HasLine(*form, "Success!") && form->Cycle().IsIdle(); }));
    const std::vector<std::string> lines = WordLines(*form);
    QCOMPARE(lines.size(), std::size_t{kWords});
    const std::vector<int> reference = ChipWords();
    for (int i = 0; i < kWords; ++i) {
      const std::string& line = lines[static_cast<std::size_t>(i)];
      if (changed.count(i)) {
        const std::string mark = "Fail  < " + IntToHex(static_cast<std::uint32_t>(reference[static_cast<std::size_t>(i)]), 3) + " >";
        QVERIFY2(EndsWith(line, mark), line.c_str());
      } else {
        QVERIFY2(EndsWith(line, "OK"), line.c_str());
      }
    }
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  void ramTestPassesOrFailsTheRegistersTheBoardReadsWrong() {
    for (const char* failing : {"0x23", "0x13"}) {
      ProgramFolder folder;
      SetUp(folder);
      auto board = StartBoard(folder, 1, {"--ram-fail", failing});
      ScriptedBoxes boxes;
      auto form = StartWithChip(folder);
      QVERIFY(form);
      QTest::mouseClick(Control<QPushButton>(*form, "WDbutt"), Qt::LeftButton);
      QVERIFY(Until(*form, [&] { return form->Cycle().IsIdle() && HasLine(*form, "Cmd: Check Data... >OK"); }));
      const bool fails = std::string(failing) == "0x13";  // bank 1 holds registers 10 to 1F
      QVERIFY(HasLine(*form, "RAM Memory Bank: 1,   Size = $10"));
      QVERIFY(HasLine(*form, fails ? "Completed - RAM Test Failed" : "Completed - RAM Test Passed"));
      QCOMPARE(CountLines(form->Log().Lines(), "Reading: 3   Fail"), fails ? 2 : 0);
      QCOMPARE(CountLines(form->Log().Lines(), "Pass 2 - Write $5A"), 1);
      QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
      QCOMPARE(board->Stop(), 0);
    }
  }

  void stopOrCloseDuringAReadEndItOnceTheBoardConfirms() {
    for (bool closing : {false, true}) {
      ProgramFolder folder;
      SetUp(folder);
      WriteComparison(folder, ChipWords());
      auto board = StartBoard(folder, 1, {"--pace", "--rom", "400=" + WriteImage(folder, ChipWords())});
      ScriptedBoxes boxes;
      auto form = StartWithChip(folder);
      QVERIFY(form);

      PressReadRom(*form);
      QVERIFY(Until(*form, [&] { return WordLines(*form).size() >= 50; }));
      if (closing) {
        form->close();
        QVERIFY(form->isVisible());  // refused until the board confirms
      } else {
        QTest::mouseClick(Control<QPushButton>(*form, "stopButt"), Qt::LeftButton);
      }
      QVERIFY(Until(*form, [&] { return HasLine(*form, "Cmd: Stop all... >OK"); }));
      if (closing) QVERIFY(Until(*form, [&] { return !form->isVisible(); }));
      QVERIFY(form->Cycle().IsIdle());
      QVERIFY(!HasLine(*form, "Success!"));
      QVERIFY(WordLines(*form).size() < std::size_t{kWords});
      // A word still on the line may confirm the Stop before the board has it.
      QVERIFY(Until(*form, [&] { return ReceivedBytes(folder).back() == QStringLiteral("04"); }));
      QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
      QCOMPARE(board->Stop(), 0);
    }
  }

  // A board that streams on until the stop code reaches it, behind an adapter
  // of each latency: the read ends well, the question comes, and a RAM test
  // and a second read started at once get clean replies.
  void aStreamingBoardEndsEveryReadCleanlyWhateverTheLatency() {
    for (const char* latency : {"0", "1", "16"}) {
      ProgramFolder folder;
      SetUp(folder);
      auto board = StartBoard(folder, 1, {"--pace", "--latency", latency, "--rom", "400=" + WriteImage(folder, ChipWords())});
      ScriptedBoxes boxes;
      auto form = StartWithChip(folder);
      QVERIFY(form);

      for (int read = 1; read <= 2; ++read) {
        MessageScript::Expect(BoxKind::YesNo, true);   // no comparison data: go on
        MessageScript::Expect(BoxKind::YesNo, false);  // do not keep this read
        PressReadRom(*form);
        QVERIFY2(Until(*form, [&] { return MessageScript::Unanswered() == 0 && form->Cycle().IsIdle(); }),
                 latency);
        QCOMPARE(CountLines(form->Log().Lines(), "Success!"), read);
        QCOMPARE(WordLines(*form).size(), std::size_t{kWords});
        if (read == 2) break;
        QTest::mouseClick(Control<QPushButton>(*form, "WDbutt"), Qt::LeftButton);
        QVERIFY(Until(*form, [&] { return form->Cycle().IsIdle() && HasLine(*form, "Completed - RAM Test Passed"); }));
      }
      for (const std::string& line : form->Log().Lines()) QVERIFY2(!line.starts_with("ERROR"), line.c_str());
      QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
      QCOMPARE(board->Stop(), 0);
    }
  }

  // A board that streams past every stop code, at the speed of the line: the
  // read ends after the words a stop may leave in flight, the Stop after it
  // likewise, and the program stays idle while the board talks on.
  void aBoardThatNeverStopsStreamingEndsTheReadInBoundedTime() {
    ProgramFolder folder;
    SetUp(folder);
    WriteComparison(folder, ChipWords());
    auto board = StartBoard(folder, 1,
                            {"--pace", "--fault", "endless-stream", "--rom", "400=" + WriteImage(folder, ChipWords())});
    ScriptedBoxes boxes;
    auto form = StartWithChip(folder);
    QVERIFY(form);

    PressReadRom(*form);
    QVERIFY(Until(*form, [&] { return HasLine(*form, "Success!"); }));
    QElapsedTimer sinceStop;
    sinceStop.start();
    QVERIFY(Until(*form, [&] { return form->Cycle().IsIdle(); }));
    // Two stops' worth of the line, two seconds each, and the timer's ticks.
    QVERIFY2(sinceStop.elapsed() < 8000, qPrintable(QString::number(sinceStop.elapsed())));
    QVERIFY(HasLine(*form, "ERROR: Received invalid data at index: 1106"));
    QVERIFY(HasLine(*form, "Trying to stop operating hardware functions... >FAIL"));
    QVERIFY(HasLine(*form, "ERROR: Received invalid data at index: 1150"));
    QCOMPARE(WordLines(*form).size(), std::size_t{kWords});
    QTest::qWait(1000);
    QVERIFY(form->Cycle().IsIdle());
    QVERIFY(Control<QWidget>(*form, "rzPanel")->isEnabled());
    QCOMPARE(ReceivedBytes(folder).back(), QStringLiteral("04"));
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->Stop(), 0);
  }

  void aBoardThatHangsUpMidReadLeavesTheWordsReadAndTheProgramResponsive() {
    ProgramFolder folder;
    SetUp(folder);
    WriteComparison(folder, ChipWords());
    // PC Connect's two bytes, five acknowledgements, then 100 words.
    auto board = StartBoard(folder, 1, {"--fault", "hangup-after=207", "--rom", "400=" + WriteImage(folder, ChipWords())});
    ScriptedBoxes boxes;
    auto form = StartWithChip(folder);
    QVERIFY(form);

    MessageScript::Expect(BoxKind::Message);  // the board is not responding
    PressReadRom(*form);
    QVERIFY(Until(*form, [&] { return MessageScript::Unanswered() == 0 && form->Cycle().IsIdle(); }));
    QCOMPARE(WordLines(*form).size(), std::size_t{100});
    QCOMPARE(CountLines(form->Log().Lines(), kPortNotActive), 1);
    QVERIFY(HasLine(*form, "ERROR: Communications reception timed out at index: 1105"));
    QVERIFY(!form->Port().IsOpen());
    QVERIFY(Control<QWidget>(*form, "rzPanel")->isEnabled());
    QVERIFY2(boxes.AllAsExpected(), qPrintable(boxes.Report()));
    QCOMPARE(board->WaitForExit(std::chrono::seconds(5)), std::optional<int>(0));
  }
};

}  // namespace vantrel

QTEST_MAIN(vantrel::RomReadRamTestTest)
#include "rom_read_ram_test_test.moc"
