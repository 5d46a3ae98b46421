# Read by CTest when it starts (a TEST_INCLUDE_FILES script): adds each suite of
# the GoogleTest program suite_program as the test "suite_name:Suite" with
# suite_properties, so that CTest spreads the suites over the cores while each
# suite's fixture is still set up once. The program lists its suites itself,
# offscreen since listing shows no window. A program that cannot list them
# (not built, or it crashes) runs whole as one test, and so fails as it would.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${suite_program} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_QUIET)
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
