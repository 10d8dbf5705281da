# Helpers that give every library and test the same include layout,
# precompiled headers and test registration.

set(QLX_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# qlx_library(NAME SOURCES ... LIBS ...)
function(qlx_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${QLX_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE
    <QString> <QByteArray> <QDateTime> <vector> <memory> <functional>)
endfunction()

# qlx_test(NAME SOURCES ... LIBS ...): a GoogleTest executable run by ctest.
function(qlx_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QString> <QByteArray> <vector>)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# qlx_widget_test(NAME SOURCES ... LIBS ...): a GoogleTest executable with a
# QApplication, for tests of widgets on the offscreen platform.
function(qlx_widget_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/WidgetTestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Widgets GTest::gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QString> <QByteArray> <vector>)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# qlx_gui_test(NAME SOURCES ... LIBS ...): a GoogleTest executable with a
# QGuiApplication, for documents with fonts and images (no widgets).
function(qlx_gui_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/GuiTestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Gui GTest::gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QString> <QByteArray> <vector>)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
