/*
 * Gives each GUI test a program folder of its own and a hand-played board, and starts the main
 * window on such a folder. ProgramFolder wraps a temporary folder and links COM1 to COM255 to a
 * path that is never created, so a port opens only once a test relinks its number, for instance to
 * a HandPlayedBoard's pseudo-terminal. HandPlayedBoard reads the board side of that line without
 * blocking and keeps the bytes in received_ until Receives or Pending takes them. StartForm2
 * queues the expected "No ROM files found" box when a message script runs and the folder holds no
 * definition, then waits for the window's start-up. The remaining helpers list the log's lines and
 * pick a chip as the user does.
 */
#include "gui_support.h"

#include <poll.h>
#include <unistd.h>

#include <QComboBox>
#include <QFile>
#include <algorithm>

#include "catalogue/catalogue_files.h"
#include "catalogue/definition_line.h"
#include "platform/text.h"
#include <utility>

namespace vantrel::gui_test {

ProgramFolder::ProgramFolder() {
  // The target "nowhere" is never created, so opening any COM number the test has not relinked
  // fails with "No such file or directory".
  for (int number = 1; number <= 255; ++number) LinkComPort(number, FilePath(QStringLiteral("nowhere")));
}

void ProgramFolder::CreateFile(const QString& name) const {
  QFile file(FilePath(name));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(file.fileName()));
}

void ProgramFolder::LinkComPort(int number, const QString& device) const {
  const QString link = FilePath(QStringLiteral("COM%1").arg(number));
  // The old link is removed first because QFile::link does not overwrite an existing file;
  // otherwise relinking a number would fail.
  QFile::remove(link);
  if (!QFile::link(device, link)) qFatal("cannot link %s", qPrintable(link));
}

HandPlayedBoard::HandPlayedBoard() = default;

HandPlayedBoard::~HandPlayedBoard() = default;

void HandPlayedBoard::Send(std::string_view bytes) const {
  // A short write is treated as fatal, with no retry.
  if (write(line_.BoardSide(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    qFatal("write failed");
  }
}

void HandPlayedBoard::Drain() {
  const int master = line_.BoardSide();
  pollfd readable{master, POLLIN, 0};
  // A zero timeout makes poll only ask whether bytes are waiting, so Drain never blocks; the loop
  // ends when nothing is readable, when read reports an error or end, or when there is no board
  // side.
  while (master >= 0 && poll(&readable, 1, 0) > 0 && (readable.revents & POLLIN)) {
    char buffer[256];
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    received_.append(buffer, static_cast<std::size_t>(count));
  }
}

// qWaitFor's result is ignored: after a time-out fewer bytes are taken than asked for, so the
// comparison fails anyway, and those partial bytes are still consumed.
bool HandPlayedBoard::Receives(std::string_view bytes) {
  (void)QTest::qWaitFor([&] {
    Drain();
    return received_.size() >= bytes.size();
  });
  const std::string taken = received_.substr(0, bytes.size());
  received_.erase(0, taken.size());
  return taken == bytes;
}

std::string HandPlayedBoard::Pending() {
  Drain();
  // The buffer is returned and left empty in one step.
  return std::exchange(received_, {});
}

void HandPlayedBoard::HangUp() { line_.HangUp(); }

QStringList LogLines(TForm2& form) {
  QStringList lines;
  // fromLatin1 turns each byte into one character, so 8-bit log text compares byte for byte.
  for (const std::string& line : form.Log().Lines()) lines << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
  return lines;
}

bool HoldsDefinitions(const ProgramFolder& folder) {
  TextList names;
  GetDirectoryFiles(QFile::encodeName(folder.Path() + QLatin1Char('/')).toStdString(), names);
  // A file counts only if its text has the form of a definition file; any other file in the folder
  // is ignored.
  return std::any_of(names.begin(), names.end(), [](const std::string& name) { return HasFileIdentForm(GetFileText(name)); });
}

void ProgramFolder::AddDefinition(std::string_view record) const {
  const std::string path = QFile::encodeName(Path() + QLatin1Char('/')).toStdString();
  if (!WriteDefinitionFile(path, DefinitionOfLine(record))) qFatal("cannot write the definition %.*s", static_cast<int>(record.size()), record.data());
}

std::unique_ptr<TForm2> StartForm2(const ProgramFolder& folder, SerialPortList* portList) {
  // A folder without definitions greets the user with "No ROM files found".
  if (MessageScript::Running() && !HoldsDefinitions(folder)) MessageScript::Expect(BoxKind::Message);
  auto form = std::make_unique<TForm2>(folder.Path(), portList);
  form->show();
  // A start-up that never finishes aborts the whole test run instead of failing a single check.
  if (!QTest::qWaitFor([&] { return form->StartedUp(); })) qFatal("the main window did not start up");
  return form;
}

void ChooseChip(TForm2& form, int index) {
  auto* selector = Control<QComboBox>(form, "romCB");
  selector->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so it
  // is emitted here to run the window's selection handler.
  emit selector->activated(index);
}

}  // namespace vantrel::gui_test
