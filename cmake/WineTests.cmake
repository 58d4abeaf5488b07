# Test registration: every Windows test program runs under wine64 through CMAKE_CROSSCOMPILING_EMULATOR.
# A setup fixture makes sure the prefix exists; a cleanup fixture stops the wineserver so that
# no Wine process outlives the test run.
# The test bench's fake servicing tools go into every test prefix's system folder, where the program looks for
# them (tests/fakes).
set(RZ_PREFIX_FAKES --fakes ${CMAKE_BINARY_DIR}/bin/fakes)
add_test(NAME wine.prefix COMMAND ${CMAKE_SOURCE_DIR}/tools/wineprefix.sh ${RZ_WINEPREFIX} ${RZ_PREFIX_FAKES})
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine LABELS "unit;e2e")
add_test(NAME wine.stop COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-stop.sh ${RZ_WINEPREFIX})
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine LABELS "unit;e2e")

# rz_add_test(<name> <target> [LABEL unit|e2e] [TIMEOUT s] [RUN_SERIAL] [ARGS ...]
#             [PREFIX <suffix> [DPI n] [WINDOWS win7|win10] [DRIVES L:folder ...]])
# Without PREFIX the program runs in the build's prefix. With PREFIX it runs in a prefix of its own,
# <build prefix>-<suffix>, a copy of the build's prefix made by tools/wineprefix.sh with the dpi, Windows version
# and drive letters given (tools/prefix-run.sh; such a test needs DISPLAY set to an X display).
function(rz_add_test name target)
  cmake_parse_arguments(T "RUN_SERIAL" "LABEL;TIMEOUT;PREFIX;DPI;WINDOWS" "ARGS;DRIVES" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(T_PREFIX)
    set(options --from ${RZ_WINEPREFIX} ${RZ_PREFIX_FAKES})
    if(T_DPI)
      list(APPEND options --dpi ${T_DPI})
    endif()
    if(T_WINDOWS)
      list(APPEND options --windows ${T_WINDOWS})
    endif()
    foreach(drive ${T_DRIVES})
      list(APPEND options --drive ${drive})
    endforeach()
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/prefix-run.sh ${RZ_WINEPREFIX}-${T_PREFIX} ${options}
                                  -- $<TARGET_FILE:${target}> ${T_ARGS})
  else()
    add_test(NAME ${name} COMMAND ${target} ${T_ARGS})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} FIXTURES_REQUIRED wine TIMEOUT ${T_TIMEOUT})
  if(T_RUN_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# A GoogleTest program of ours: strict warnings, gtest_main, one CTest entry.
function(rz_add_gtest name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  rz_strict(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gmock gtest_main)
  set(extra)
  if(T_LABEL)
    list(APPEND extra LABEL ${T_LABEL})
  endif()
  if(T_TIMEOUT)
    list(APPEND extra TIMEOUT ${T_TIMEOUT})
  endif()
  rz_add_test(${name} ${name} ${extra} ARGS ${T_ARGS})
endfunction()
