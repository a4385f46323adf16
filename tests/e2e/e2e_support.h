#pragma once
// What the end-to-end tests share: a program folder with the board simulator
// linked as one of its COM ports, and a look into the log pane.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "boardsim_process.h"
#include "gui_support.h"

namespace vantrel::e2e_test {

// Stops the simulator when the test lets go of it and fails the test, with
// the simulator's report, unless it ended well: a program that sent a byte
// the board did not expect fails whatever the test itself compared.
struct StopAndCheckBoard {
  void operator()(BoardsimProcess* board) const {
    const int status = board->Stop();
    if (status != 0) {
      const std::string report = "vantrel-boardsim ended with status " + std::to_string(status) + ":\n" +
                                 board->ErrorOutput();
      QTest::qFail(report.c_str(), __FILE__, __LINE__);
    }
    delete board;
  }
};
using CheckedBoard = std::unique_ptr<BoardsimProcess, StopAndCheckBoard>;

// The simulator serving COM<number> of `folder`, started with `extra` options;
// every byte it receives is recorded in the folder's file "received.hex".
inline CheckedBoard StartBoard(const gui_test::ProgramFolder& folder, int number,
                               std::vector<std::string> extra = {}) {
  QFile::remove(folder.FilePath(QStringLiteral("COM%1").arg(number)));
  std::vector<std::string> arguments = {"--folder", folder.Path().toStdString(), "--com", std::to_string(number),
                                        "--record", folder.FilePath(QStringLiteral("received.hex")).toStdString()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return CheckedBoard(new BoardsimProcess(VANTREL_BOARDSIM, arguments));
}

// The bytes the simulator has received so far, as two hex digits each.
inline QStringList ReceivedBytes(const gui_test::ProgramFolder& folder) {
  QFile file(folder.FilePath(QStringLiteral("received.hex")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A program folder as the run command prepares it: the codes file and the
// demo catalogue.
inline void AddDemoCatalogue(const gui_test::ProgramFolder& folder) {
  QFile::copy(QStringLiteral(VANTREL_CODES_FILE), folder.FilePath(QStringLiteral("OCM.dat")));
  const QDir demo(QStringLiteral(VANTREL_DEMO_CATALOGUE));
  for (const QString& name : demo.entryList({QStringLiteral("*.rdf"), QStringLiteral("*.hfl")}, QDir::Files)) {
    QFile::copy(demo.filePath(name), folder.FilePath(name));
  }
}

// The options of the run command's simulator (data/demo_board/options, one
// argument a line, paths from the source folder), paced as it runs there.
inline std::vector<std::string> DemoBoardOptions() {
  std::vector<std::string> options{"--pace"};
  std::ifstream file(std::string(VANTREL_SOURCE_DIR) + "/data/demo_board/options");
  for (std::string line; std::getline(file, line);) {
    const std::size_t path = line.find("=data/");
    options.push_back(path == std::string::npos ? line
                                                : line.substr(0, path + 1) + VANTREL_SOURCE_DIR "/" + line.substr(path + 1));
  }
  return options;
}

// Selects the definition of this display name, as a click in the ROM selector does.
inline bool SelectChip(TForm2& form, const std::string& displayName) {
  const TextList names = form.RomCatalogue().DisplayNames();
  const auto found = std::find(names.begin(), names.end(), displayName);
  if (found == names.end()) return false;
  gui_test::ChooseChip(form, static_cast<int>(found - names.begin()));
  return true;
}

inline int CountLines(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

inline bool HasLine(TForm2& form, const std::string& line) { return CountLines(form.Log().Lines(), line) > 0; }

}  // namespace vantrel::e2e_test
