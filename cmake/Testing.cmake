# The test games (testdata/) and the reference database the build makes of
# them (testdata/CMakeLists.txt).
set(TARNEL_TESTDATA ${PROJECT_SOURCE_DIR}/testdata)
set(TARNEL_BOOK_REAL ${CMAKE_BINARY_DIR}/testdata/book_real.pgn)

# tarnel_add_test(name [QT] SOURCES a.cpp ... LIBS x y [DISPLAY offscreen|x11])
# One GoogleTest program, each of its suites a CTest test of its own. QT gives
# it a main() that owns a QApplication. DISPLAY offscreen runs Qt widgets without a screen; x11
# needs the X server that scripts/test.sh starts.
function(tarnel_add_test name)
  cmake_parse_arguments(T "QT" "DISPLAY" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # A test's own code is compiled for the compiler's time, not for speed: the
  # code it tests keeps the build's optimisation.
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  if(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} tarnel_qt_test_main GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    TARNEL_TESTDATA_DIR="${TARNEL_TESTDATA}"
    TARNEL_BOOK_REAL="${TARNEL_BOOK_REAL}"
    TARNEL_TREE_DIR="${TARNEL_TREE}")
  add_dependencies(${name} tarnel_test_book)
  # A test that hangs fails after this long instead of holding up the run.
  set(properties TIMEOUT 1200)
  if(T_DISPLAY STREQUAL "offscreen")
    list(APPEND properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  elseif(T_DISPLAY STREQUAL "x11")
    list(APPEND properties LABELS x11 RUN_SERIAL TRUE)
  endif()
  tarnel_add_suites(${name} "${properties}")
endfunction()

# Makes each suite of a GoogleTest program a CTest test of its own
# ("program:Suite"), listed when CTest starts (cmake/AddSuites.cmake).
function(tarnel_add_suites name properties)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${script} CONTENT "set(suite_program [==[$<TARGET_FILE:${name}>]==])
set(suite_name ${name})
set(suite_properties [==[${properties}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/AddSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
