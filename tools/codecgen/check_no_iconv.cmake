# cmake -DNM=nm -DFILES="a;b" -P check_no_iconv.cmake: fails when one of the
# files (a library or a program) refers to an iconv function.
foreach(file ${FILES})
  execute_process(COMMAND ${NM} ${file} OUTPUT_VARIABLE symbols ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${file}: ${errors}")
  endif()
  string(REGEX MATCHALL "[^\n]*iconv[^\n]*" found "${symbols}")
  if(found)
    message(FATAL_ERROR "${file} uses iconv at run time:\n${found}")
  endif()
endforeach()
