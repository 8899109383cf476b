# The shipped program carries no debug sections (the static runtime brings some 250 KB of them):
# builds the dist target of the tree BUILD_DIR, then reads the section headers, with OBJDUMP, of
# TEV_Kestra.exe in the distributable folder and in the zip.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target dist
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the dist target did not build:\n${output}")
endif()

set(unpacked ${BUILD_DIR}/tests/dist_unpacked)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${BUILD_DIR}/dist/TEV_Kestra.zip
  WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BUILD_DIR}/dist/TEV_Kestra.zip does not unpack")
endif()

foreach(exe ${BUILD_DIR}/dist/TEV_Kestra/TEV_Kestra.exe ${unpacked}/TEV_Kestra/TEV_Kestra.exe)
  if(NOT EXISTS ${exe})
    message(FATAL_ERROR "${exe} is missing")
  endif()
  execute_process(COMMAND ${OBJDUMP} -h ${exe} RESULT_VARIABLE status OUTPUT_VARIABLE sections ERROR_VARIABLE sections)
  # A header list without .text is no reading at all.
  if(NOT status EQUAL 0 OR NOT sections MATCHES "[ \t]\\.text[ \t]")
    message(FATAL_ERROR "${OBJDUMP} -h ${exe} gave no section list:\n${sections}")
  endif()
  string(REGEX MATCHALL "[ \t]\\.debug[_a-z]*" debug "${sections}")
  if(debug)
    string(REGEX REPLACE "[ \t;]+" " " debug "${debug}")
    message(FATAL_ERROR "${exe} carries debug sections:${debug}")
  endif()
endforeach()
file(REMOVE_RECURSE ${unpacked})
