# Read by CTest when it starts (a TEST_INCLUDE_FILES script): adds each suite of
# the GoogleTest program suite_program as the test "suite_name:Suite" with
# suite_properties, so that CTest spreads the suites over the cores while each
# suite's fixture is still set up once. The program lists its suites itself,
# offscreen since listing shows no window. A program that cannot list them
# (not built, or it crashes) runs whole as one test, and so fails as it would.
# CTest reads this with its own environment, which the tests inherit: it is
# put back as it was.
set(platform "$ENV{QT_QPA_PLATFORM}")
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${suite_program} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_QUIET)
if(platform STREQUAL "")
  unset(ENV{QT_QPA_PLATFORM})
else()
  set(ENV{QT_QPA_PLATFORM} "${platform}")
endif()
set(suites)
if(listed EQUAL 0)
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # A suite's line starts in the first column: "Suite." or "Cases/Suite.  # TypeParam = …".
    if(line MATCHES "^([^ #][^ ]*)\\.")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
if(suites)
  foreach(suite IN LISTS suites)
    add_test("${suite_name}:${suite}" "${suite_program}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite_name}:${suite}" PROPERTIES ${suite_properties})
  endforeach()
else()
  add_test("${suite_name}" "${suite_program}")
  set_tests_properties("${suite_name}" PROPERTIES ${suite_properties})
endif()
