# Helpers that keep the layers apart: core libraries are standard C++ only,
# and the configure step fails if one of them is ever linked against Qt.

set_property(GLOBAL PROPERTY VANTREL_CORE_TARGETS "")

# In the main build, test code is compiled without optimisation and without
# debug information: what a test checks depends on neither, and the tests
# build in a good deal less time.
# The code under test and the benchmarks keep the build's level. The
# sanitizer build keeps its level for the tests too: instrumented and
# unoptimised, the longest ones would run several times slower.
set(VANTREL_TEST_COMPILE_OPTIONS "")
if(NOT VANTREL_SANITIZE)
  set(VANTREL_TEST_COMPILE_OPTIONS -O0 -g0)
endif()

# vantrel_core_library(<name> SOURCES ... [DEPENDS ...])
function(vantrel_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  set_property(TARGET ${name} PROPERTY AUTOMOC OFF)
  set_property(GLOBAL APPEND PROPERTY VANTREL_CORE_TARGETS ${name})
endfunction()

function(_vantrel_collect_links target out)
  set(result "")
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs ${target} ${prop})
    if(libs)
      list(APPEND result ${libs})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(vantrel_check_core_has_no_qt)
  get_property(core GLOBAL PROPERTY VANTREL_CORE_TARGETS)
  foreach(target IN LISTS core)
    set(pending ${target})
    set(seen "")
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      if(current MATCHES "Qt[0-9]*::|^Qt[0-9]")
        message(FATAL_ERROR "core library ${target} must not link Qt (found ${current})")
      endif()
      if(TARGET ${current})
        _vantrel_collect_links(${current} links)
        list(APPEND pending ${links})
      endif()
    endwhile()
  endforeach()
endfunction()

# vantrel_test(<name> SOURCES ... DEPENDS ... [LABELS ...])
# One GoogleTest executable, registered with ctest test by test.
function(vantrel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  # The main build's tests: unoptimised, with GoogleTest compiled once.
  if(NOT VANTREL_SANITIZE)
    target_compile_options(${name} PRIVATE ${VANTREL_TEST_COMPILE_OPTIONS})
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector>)
  endif()
  set_property(TARGET ${name} PROPERTY AUTOMOC OFF)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTREL_TEST_OUTPUT_DIRECTORY})
  include(GoogleTest)
  # A test that hangs fails after a minute instead of holding up the run.
  gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 60 DISCOVERY_TIMEOUT 60)
endfunction()

# Qt headers that nearly every widget and Qt test includes, compiled once per
# program instead of once per file.
set(VANTREL_QT_PRECOMPILED_HEADERS
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDir> <QFile> <QLabel> <QLineEdit>
  <QObject> <QPlainTextEdit> <QPointer> <QPushButton> <QSerialPort> <QString> <QStringList>
  <QTimer> <QToolButton> <QWidget>
  <functional> <memory> <optional> <string> <string_view> <vector>)

# vantrel_qt_tests(<label> SOURCES ... TIMEOUT <seconds> [SUPPORT ...] [DEPENDS ...]
#                  [PROGRAMS <variable>])
# Qt Test files: one ctest entry <label>.<file> each. The files that end in
# VANTREL_GUI_TEST_MAIN share one program, <label>_tests, that runs the class
# its first argument names, so the widgets are linked once; a file with a
# main of its own is a program of its own, <label>_<file>. SUPPORT sources
# go into every program; PROGRAMS receives the programs' targets.
function(vantrel_qt_tests label)
  cmake_parse_arguments(ARG "" "TIMEOUT;PROGRAMS" "SOURCES;SUPPORT;DEPENDS" ${ARGN})
  set(shared "")
  set(programs "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(name ${source} NAME_WE)
    file(STRINGS ${source} registers REGEX "^VANTREL_GUI_TEST_MAIN\\(")
    if(registers)
      list(APPEND shared ${source})
      set(command ${label}_tests ${name})
    else()
      add_executable(${label}_${name} ${source} ${ARG_SUPPORT})
      list(APPEND programs ${label}_${name})
      set(command ${label}_${name})
    endif()
    add_test(NAME ${label}.${name} COMMAND ${command})
    set_tests_properties(${label}.${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${label} TIMEOUT ${ARG_TIMEOUT})
  endforeach()
  if(shared)
    add_executable(${label}_tests ${shared} ${ARG_SUPPORT} ${PROJECT_SOURCE_DIR}/tests/gui/gui_test_main.cpp)
    target_precompile_headers(${label}_tests PRIVATE ${VANTREL_QT_PRECOMPILED_HEADERS} <QTest>)
    list(APPEND programs ${label}_tests)
  endif()
  foreach(program IN LISTS programs)
    target_link_libraries(${program} PRIVATE ${ARG_DEPENDS})
    target_compile_options(${program} PRIVATE ${VANTREL_TEST_COMPILE_OPTIONS})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTREL_TEST_OUTPUT_DIRECTORY})
  endforeach()
  if(ARG_PROGRAMS)
    set(${ARG_PROGRAMS} ${programs} PARENT_SCOPE)
  endif()
endfunction()

