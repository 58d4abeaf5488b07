# The layers of the program, each a library of one folder's files, linked in one direction:
#   CorvaneCommon (libs/common), rz_res (res/), rz_process (app/)           shared by everything
#   CorvaneTrace (libs/common/Trace.h)                                     linked by the framework and CorvaneCommon
#   framework → rz_controls → rz_frame_base (layered frame, content dialog, frame geometry)
#   rz_client → rz_repair, rz_feedback_binding                                 logic without windows
#   rz_dialogs → rz_feedback → rz_panel → rz_frames → rezazazu                 the windows and the program
#
# rz_layer(<target> [HEADERS <header-only files>...]) publishes the headers of <target> to the targets that
# link it: the header beside each of its .cpp files and the header-only files named. They are found as
# "<folder>/<file>.h" under an include root made for <target> in the build tree, which holds nothing but
# them; no other include root of the source tree is given to the layers. An include of a header of a layer
# that the including target does not link (a wrong-way include) therefore fails to compile:
#   fatal error: repair/CCorvaneSfcRepairDlgOP.h: No such file or directory
function(rz_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS")
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  set(headers ${arg_HEADERS})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(source MATCHES "^[^/$]+\\.cpp$")
        string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
          list(APPEND headers ${header})
        endif()
      endif()
    endforeach()
  endif()
  # Made anew at every configure, so that a header that leaves the layer leaves its include root too.
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS headers)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "rz_layer(${target}): ${folder}/${header} does not exist")
    endif()
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
