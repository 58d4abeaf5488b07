# cmake -DCXX=<compiler> -DINCLUDES=<a layer's include roots> -DSEEN=<header> -DUNSEEN=<header> -DWORK=<folder>
#   -P check-include.cmake
# Preprocesses an include of SEEN and one of UNSEEN with the include roots given (and no other root of the
# source tree): SEEN must be found, UNSEEN must fail as a missing file, not for any other reason.
file(MAKE_DIRECTORY ${WORK})
set(flags)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()

function(preprocess header result output)
  string(MAKE_C_IDENTIFIER ${header} name)
  file(WRITE ${WORK}/${name}.cpp "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -DUNICODE -D_UNICODE -E ${flags} ${WORK}/${name}.cpp -o ${WORK}/${name}.i
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  set(${result} ${status} PARENT_SCOPE)
  set(${output} "${errors}" PARENT_SCOPE)
endfunction()

preprocess(${SEEN} status errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SEEN} is not found with the layer's own include roots:\n${errors}")
endif()
preprocess(${UNSEEN} status errors)
if(status EQUAL 0)
  message(FATAL_ERROR "${UNSEEN}, of a layer above, is found: the wrong-way include would compile")
endif()
if(NOT errors MATCHES "${UNSEEN}: No such file or directory")
  message(FATAL_ERROR "${UNSEEN} failed for another reason than a missing file:\n${errors}")
endif()
message(STATUS "${SEEN} found, ${UNSEEN} refused")
