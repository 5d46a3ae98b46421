# The test games (testdata/) and the reference database the build makes of
# them (testdata/CMakeLists.txt).
set(TARNEL_TESTDATA ${PROJECT_SOURCE_DIR}/testdata)
set(TARNEL_BOOK_REAL ${CMAKE_BINARY_DIR}/testdata/book_real.pgn)

# tarnel_add_test(name [QT] SOURCES a.cpp ... LIBS x y [DISPLAY offscreen|x11])
# One GoogleTest program, run by CTest as one test. QT gives it a main() that
# owns a QApplication. DISPLAY offscreen runs Qt widgets without a screen; x11
# needs the X server that scripts/test.sh starts.
function(tarnel_add_test name)
  cmake_parse_arguments(T "QT" "DISPLAY" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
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
  add_test(NAME ${name} COMMAND ${name})
  # A test that hangs fails after this long instead of holding up the run.
  set_tests_properties(${name} PROPERTIES TIMEOUT 1200)
  if(T_DISPLAY STREQUAL "offscreen")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  elseif(T_DISPLAY STREQUAL "x11")
    set_tests_properties(${name} PROPERTIES LABELS x11 RUN_SERIAL TRUE)
  endif()
endfunction()
