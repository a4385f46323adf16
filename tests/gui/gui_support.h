#pragma once
// What the GUI tests share: the application object of the program, a program
// folder of their own, the scripted boxes and dialogs (tests/support), and the
// main window started up.

#include <QString>
#include <QFile>
#include <QTest>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "boardsim/pseudo_terminal.h"
#include "platform/qt/error_boundary_application.h"
#include "../support/modal_dialogs.h"
#include "../support/temp_folder.h"

namespace vantrel::gui_test {

// A program folder for one test, so that no settings file leaks between
// tests. Every COM number points nowhere unless the test links it to a
// device: no test opens a real serial port by chance.
class ProgramFolder {
 public:
  ProgramFolder();

  QString Path() const { return path_; }
  QString FilePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }
  void CreateFile(const QString& name) const;
  // COM<number> becomes a link to `device`.
  void LinkComPort(int number, const QString& device) const;
  // Writes a definition file for the record (a tilde record of 14 fields).
  void AddDefinition(std::string_view record) const;

 private:
  fixtures::TempFolder dir_;
  QString path_ = QFile::decodeName(dir_.Path().c_str());
};

// The board's end of a pseudo-terminal; the serial port under test opens the
// other end (link it as a COM number).
class HandPlayedBoard {
 public:
  HandPlayedBoard();
  ~HandPlayedBoard();
  HandPlayedBoard(const HandPlayedBoard&) = delete;
  HandPlayedBoard& operator=(const HandPlayedBoard&) = delete;

  QString Device() const { return QString::fromStdString(line_.DevicePath()); }
  void Send(std::string_view bytes) const;
  // Runs the event loop until as many bytes as `bytes` have come from the
  // port (5 s at most), takes them, and tells whether they are `bytes`.
  [[nodiscard]] bool Receives(std::string_view bytes);
  // Bytes come in but were not taken yet.
  std::string Pending();
  void HangUp();

 private:
  void Drain();

  boardsim::PseudoTerminal line_;
  std::string received_;
};

// Whether the folder holds a definition file that the catalogue would load.
bool HoldsDefinitions(const ProgramFolder& folder);

// The main window of `folder`, shown, after its first activation; "Set Port"
// lists `portList` when given. When a script of message boxes runs and the
// folder holds no definition file, the start-up's "No ROM files found" is
// expected.
std::unique_ptr<TForm2> StartForm2(const ProgramFolder& folder, SerialPortList* portList = nullptr);

// Picks item `index` of the ROM selector, as the user does.
void ChooseChip(TForm2& form, int index);

// The log's lines, as a list that QCOMPARE prints when it differs.
QStringList LogLines(TForm2& form);

template <typename Widget>
Widget* Control(const QWidget& window, const char* name) {
  return window.findChild<Widget*>(QString::fromLatin1(name));
}

// Builds one test class and runs it with Qt Test's arguments.
using TestClassRun = int (*)(int argc, char** argv);
// Makes the test class of `sourceFile` the one that gui_test_main.cpp runs
// when its first argument is the file's name without ".cpp".
bool RegisterTestClass(const char* sourceFile, TestClassRun run);

}  // namespace vantrel::gui_test

// Like QTEST_MAIN, with the program's own application object. The test
// classes of a folder share one program, which links the widgets once; each
// ctest entry still runs one class in a process of its own.
#define VANTREL_GUI_TEST_MAIN(TestClass)                                              \
  namespace {                                                                         \
  [[maybe_unused]] const bool vantrelTestClassRegistered =                            \
      vantrel::gui_test::RegisterTestClass(__FILE__, [](int argc, char** argv) {      \
        TestClass test;                                                               \
        return QTest::qExec(&test, argc, argv);                                       \
      });                                                                             \
  }
