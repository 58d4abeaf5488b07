# The release folder: the program and our two DLLs side by side, plus the files other areas register with
#   set_property(GLOBAL APPEND PROPERTY RZ_RELEASE_FILES <file>)   (e.g. a sample settings file).
# tools/package.sh installs it per architecture, checks it against release-files.txt and zips it.
# Included by the root CMakeLists.txt after every area has been added.
set(rz_release_names)
foreach(target rezazazu CorvaneSfcRepair CorvaneFeedbackInformation)
  if(TARGET ${target})
    install(FILES $<TARGET_FILE:${target}> DESTINATION .)
    list(APPEND rz_release_names $<TARGET_FILE_NAME:${target}>)
  endif()
endforeach()
get_property(rz_release_files GLOBAL PROPERTY RZ_RELEASE_FILES)
foreach(file ${rz_release_files})
  install(FILES ${file} DESTINATION .)
  get_filename_component(name ${file} NAME)
  list(APPEND rz_release_names ${name})
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/release-files.txt CONTENT "$<JOIN:${rz_release_names},\n>\n")
