# Installs the build's release folder afresh into DIR, as tools/package.sh does before it zips it.
# Usage: cmake -DDIR=<folder> -P install-release.cmake <build folder>
if(NOT DIR)
  message(FATAL_ERROR "DIR is not set")
endif()
math(EXPR last "${CMAKE_ARGC} - 1")
set(build "${CMAKE_ARGV${last}}")
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${build}" --prefix "${DIR}" RESULT_VARIABLE result
                OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install of ${build} failed")
endif()
