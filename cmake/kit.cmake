# Small helpers so each folder's CMakeLists.txt stays a few lines long.

# Outside CI a target whose sources are not all there yet (a folder being written) is
# skipped with a warning, so one half-written folder does not stop everyone's build.
# CI (CI=true) is strict.
function(kit_sources_present result)
  set(${result} TRUE PARENT_SCOPE)
  if(DEFINED ENV{CI})
    return()
  endif()
  foreach(source IN LISTS ARGN)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    if(NOT EXISTS ${source})
      message(WARNING "skipping a target in ${CMAKE_CURRENT_SOURCE_DIR}: ${source} is missing")
      set(${result} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(NOT ARGN)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# kit_library(NAME SOURCES a.cpp b.cpp DEPS other_lib ...)
# A static library whose headers are included as "folder/file.h" from the tree root.
function(kit_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  kit_sources_present(present ${ARG_SOURCES})
  if(NOT present)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kit_program(NAME SOURCES main.cpp DEPS lib ...)
function(kit_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  kit_sources_present(present ${ARG_SOURCES})
  if(NOT present)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# kit_test(NAME SOURCES x_test.cpp DEPS lib ... [PROGRAMS prog ...])
# A GoogleTest binary registered with CTest. Each program named under PROGRAMS is
# built first, and its path is handed to the test as the macro PROGRAM_<NAME>
# (upper case, "-" as "_"), e.g. PROGRAM_TEXTPRESS.
function(kit_test name)
  if(NOT KIT_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROGRAMS" ${ARGN})
  kit_program(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT TARGET ${name})
    return()
  endif()
  foreach(program IN LISTS ARG_PROGRAMS)
    string(TOUPPER ${program} macro)
    string(REPLACE "-" "_" macro ${macro})
    # Every program lands in bin/; the dependency is added once all folders are read.
    target_compile_definitions(${name} PRIVATE PROGRAM_${macro}="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${program}")
    # (EVAL so the names are expanded now, not when the deferred call runs)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL kit_depend_on_program [[${name}]] [[${program}]])")
  endforeach()
  target_compile_definitions(${name} PRIVATE KIT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# Called after every folder is read: the test needs the program built first.
function(kit_depend_on_program test program)
  if(TARGET ${program})
    add_dependencies(${test} ${program})
  elseif(DEFINED ENV{CI})
    message(FATAL_ERROR "test ${test} needs program ${program}, which no folder builds")
  else()
    message(WARNING "test ${test} needs program ${program}, which is not built yet")
  endif()
endfunction()

# kit_install(TARGET... DESTINATION dir): install rules for targets that were built
# (a folder whose sources are not all there yet builds nothing to install).
function(kit_install)
  cmake_parse_arguments(ARG "" "DESTINATION" "" ${ARGN})
  foreach(target IN LISTS ARG_UNPARSED_ARGUMENTS)
    if(TARGET ${target})
      install(TARGETS ${target} RUNTIME DESTINATION ${ARG_DESTINATION}
              LIBRARY DESTINATION ${ARG_DESTINATION})
    endif()
  endforeach()
endfunction()
