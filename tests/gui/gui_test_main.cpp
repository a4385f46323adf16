// The program that holds every test class of a folder written with
// VANTREL_GUI_TEST_MAIN. Its first argument names the class by its file
// (e.g. main_window_test); the remaining ones go to Qt Test.

#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "gui_support.h"
#include "platform/qt/error_boundary_application.h"

namespace vantrel::gui_test {
namespace {

std::map<std::string, TestClassRun>& TestClasses() {
  static std::map<std::string, TestClassRun> classes;
  return classes;
}

}  // namespace

bool RegisterTestClass(const char* sourceFile, TestClassRun run) {
  return TestClasses().emplace(std::filesystem::path(sourceFile).stem().string(), run).second;
}

}  // namespace vantrel::gui_test

int main(int argc, char** argv) {
  const auto& classes = vantrel::gui_test::TestClasses();
  const auto found = argc > 1 ? classes.find(argv[1]) : classes.end();
  if (found == classes.end()) {
    std::cerr << "usage: " << argv[0] << " <test> [Qt Test arguments]; the tests are:\n";
    for (const auto& [name, run] : classes) std::cerr << "  " << name << '\n';
    return 2;
  }
  // Qt Test sees the program name and its own arguments, as in a program of one class.
  std::vector<char*> arguments{argv[0]};
  arguments.insert(arguments.end(), argv + 2, argv + argc);
  arguments.push_back(nullptr);
  int count = argc - 1;
  vantrel::ErrorBoundaryApplication application(count, arguments.data());
  QCoreApplication::setApplicationName("Vantrel");
  return found->second(count, arguments.data());
}
