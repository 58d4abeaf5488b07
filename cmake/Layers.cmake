# The layers of the program, each a library of one folder's files, linked in one direction:
#   CorvaneCommon (libs/common), rz_res (res/), rz_process (process/)             shared by everything
#   CorvaneTrace (libs/common/Trace.h)                                           linked by the framework and CorvaneCommon
#   framework → rz_controls → rz_frame_base (frame/: layered frame, content dialog, frame geometry)
#   rz_client → rz_repair, rz_feedback_binding (feedback/), rz_selfremoval          logic without windows
#   rz_dialogs → rz_feedback_dialog (feedbackdialog/) → rz_mainwindow → rezazazu (app/)
#                                                                                  the windows and the program
#
# rz_layer(<target> [HEADERS <header-only files>...]) publishes the headers of <target> to the targets that
# link it: the header beside each of its .cpp files and the header-only files named. They are found as
# "<folder>/<file>.h" under an include root made for <target> in the build tree, which holds nothing but
# them; no other include root of the source tree is given to the layers. An include of a header of a layer
# that the including target does not link (a wrong-way include) therefore fails to compile:
#   fatal error: mainwindow/CCorvaneSfcRepairDlgOP.h: No such file or directory
# What the include roots cannot refuse is checked at configure time: a file of a layer that reaches past them
# with a relative "../" include (rz_layer), and layers that link each other in a cycle (rz_check_layers).
function(rz_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS")
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  # One folder, one library: a second compiled layer in a folder would hide which of the two a file belongs
  # to. A headers-only layer (a DLL's interface) may stand beside the library it describes.
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_property(owner GLOBAL PROPERTY rz_layer_in_${folder})
    if(owner)
      message(FATAL_ERROR "rz_layer(${target}): ${folder}/ already holds the library ${owner}")
    endif()
    set_property(GLOBAL PROPERTY rz_layer_in_${folder} ${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY rz_layers ${target})
  file(GLOB sources ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} relative REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
    if(relative)
      message(FATAL_ERROR "${source}: ${relative}: a layer includes as \"<folder>/<file>.h\", never through \"../\"")
    endif()
  endforeach()
  set(headers ${arg_HEADERS})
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

# Fails the configuration when the layers' links form a cycle: two folders that would see each other's
# headers. Called once every library is known, before the program's own target walks the links.
function(rz_check_layers)
  get_property(layers GLOBAL PROPERTY rz_layers)
  foreach(layer IN LISTS layers)
    get_target_property(type ${layer} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${layer} LINK_LIBRARIES)
    endif()
    get_target_property(interface_links ${layer} INTERFACE_LINK_LIBRARIES)
    set(below_${layer})
    foreach(link IN LISTS links interface_links)
      if(link IN_LIST layers AND NOT link STREQUAL layer)
        list(APPEND below_${layer} ${link})
      endif()
    endforeach()
  endforeach()
  # Take away, round by round, the layers whose links are all taken away; what stays is on a cycle.
  set(left ${layers})
  while(left)
    set(taken)
    foreach(layer IN LISTS left)
      set(free TRUE)
      foreach(link IN LISTS below_${layer})
        if(link IN_LIST left)
          set(free FALSE)
        endif()
      endforeach()
      if(free)
        list(APPEND taken ${layer})
      endif()
    endforeach()
    if(NOT taken)
      message(FATAL_ERROR "The layers ${left} stand on or above a cycle of links: a layer may link only layers below it")
    endif()
    list(REMOVE_ITEM left ${taken})
  endwhile()
endfunction()
