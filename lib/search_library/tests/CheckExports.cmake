# Fails unless the library's dynamic symbol table defines Najdi_ and nothing else.
# Run with -DLIBRARY=<path of the shared library>.
execute_process(COMMAND nm -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(names)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND names ${name})
endforeach()
if(NOT names STREQUAL "Najdi_")
  message(FATAL_ERROR "exported symbols: ${names}; expected Najdi_ only")
endif()
