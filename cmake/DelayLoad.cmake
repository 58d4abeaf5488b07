# Delay-loaded imports. A DLL given here is not loaded when the program starts but at the first call of one
# of its functions, through a delay-import library made from the toolchain's import library (every function
# it exports is listed in a .def file, and dlltool writes the delay-import form). Each module that delay-loads
# gets the loader hook (libs/common/DelayLoadHook.cpp), which loads such a DLL from the system folder only.
find_program(RZ_DLLTOOL NAMES ${TOOLCHAIN_PREFIX}-dlltool REQUIRED)

# rz_make_delay_library(<dll> <output>): the delay-import library of one DLL, made once per build tree.
function(rz_make_delay_library dll delaylib)
  set(lib "${CMAKE_FIND_ROOT_PATH}/lib/lib${dll}.a")
  if(NOT EXISTS "${lib}")
    message(FATAL_ERROR "no import library ${lib} to delay-load ${dll}.dll from")
  endif()
  set(dir "${CMAKE_BINARY_DIR}/delayload")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND ${CMAKE_NM} -g "${lib}" OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list ${lib}")
  endif()
  # " I __imp_Name" (x86_64) or " I __imp__Name@8" (i686, stdcall): the exported functions.
  string(REGEX MATCHALL "I __imp_[^\r\n]+" imports "${symbols}")
  set(def "LIBRARY ${dll}.dll\nEXPORTS\n")
  foreach(import ${imports})
    string(REGEX REPLACE "^I __imp_" "" name "${import}")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      string(REGEX REPLACE "^_" "" name "${name}")
    endif()
    string(APPEND def "  ${name}\n")
  endforeach()
  file(WRITE "${dir}/${dll}.def" "${def}")
  add_custom_command(OUTPUT "${delaylib}"
    COMMAND ${RZ_DLLTOOL} --kill-at --input-def "${dir}/${dll}.def" --dllname ${dll}.dll
            --output-delaylib "${delaylib}"
    DEPENDS "${dir}/${dll}.def" VERBATIM)
  add_custom_target(rz_delay_${dll} DEPENDS "${delaylib}")
endfunction()

# The static libraries a target links, directly or through other static libraries, in link order.
function(rz_static_libraries_of target out)
  set(found)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(NOT libraries)
    get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  foreach(library ${libraries})
    if(TARGET ${library})
      get_target_property(type ${library} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        list(APPEND found ${library})
        rz_static_libraries_of(${library} inner)
        list(APPEND found ${inner})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# rz_delay_load(<target> <dll>...): links <target> to the delay-import form of each DLL (given without
# ".dll", e.g. gdiplus), ahead of the ordinary import libraries.
function(rz_delay_load target)
  # The linker takes a function from the first library after the code that calls it: every static library
  # of the target is named again right before the delay-import libraries, so that none of its calls reaches
  # an ordinary import library first. Call this after the target's other target_link_libraries.
  rz_static_libraries_of(${target} statics)
  set(delaylibs)
  foreach(dll ${ARGN})
    set(delaylib "${CMAKE_BINARY_DIR}/delayload/lib${dll}_delay.a")
    if(NOT TARGET rz_delay_${dll})
      rz_make_delay_library(${dll} "${delaylib}")
    endif()
    add_dependencies(${target} rz_delay_${dll})
    list(APPEND delaylibs "${delaylib}")
  endforeach()
  target_link_libraries(${target} PRIVATE ${statics} ${delaylibs})
  # The hook is a variable of the delay-load code linked into each module: every module sets its own.
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:CorvaneDelayLoadHook>)
endfunction()
