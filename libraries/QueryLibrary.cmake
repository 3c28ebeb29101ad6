# query_library(<Name> <scan sources...>): the shared library lib<Name>.so with
# its exports in <Name>.cpp, declared in <Name>.h and listed in <Name>.map, and
# the static library <name>_scans (its questions, testable without loading it).
# Nothing but the listed exports is visible from the shared library.
function(query_library name)
  string(TOLOWER ${name} lower)
  add_library(${lower}_scans STATIC ${ARGN})
  target_link_libraries(${lower}_scans PUBLIC export_frame)

  add_library(${name} SHARED ${name}.cpp ${name}.h)
  target_link_libraries(${name} PRIVATE ${lower}_scans export_frame engine)
  set(map ${CMAKE_CURRENT_SOURCE_DIR}/${name}.map)
  target_link_options(${name} PRIVATE "LINKER:--version-script=${map}")
  if(NOT ENGINE_SANITIZE AND NOT ENGINE_BUILD_FUZZ)
    target_link_options(${name} PRIVATE "LINKER:--no-undefined")
  endif()
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
