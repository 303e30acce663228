# Small helpers so each folder's CMakeLists.txt stays a few lines long.

# kit_library(NAME SOURCES a.cpp b.cpp DEPS other_lib ...)
# A static library whose headers are included as "folder/file.h" from the tree root.
function(kit_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kit_program(NAME SOURCES main.cpp DEPS lib ...)
function(kit_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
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
  if(NOT TARGET ${program})
    message(FATAL_ERROR "test ${test} needs program ${program}, which no folder builds")
  endif()
  add_dependencies(${test} ${program})
endfunction()

# kit_install(TARGET... DESTINATION dir): install rules for programs and shared libraries.
function(kit_install)
  cmake_parse_arguments(ARG "" "DESTINATION" "" ${ARGN})
  foreach(target IN LISTS ARG_UNPARSED_ARGUMENTS)
    install(TARGETS ${target} RUNTIME DESTINATION ${ARG_DESTINATION}
            LIBRARY DESTINATION ${ARG_DESTINATION})
  endforeach()
endfunction()

# kit_plugin_description(NAME): the plug-in's description file NAME.plugin (in its source
# folder) beside the program in bin/, and installed beside it; the host takes the programs
# with one for its plug-ins.
function(kit_plugin_description name)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${name}.plugin
                 ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.plugin COPYONLY)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${name}.plugin DESTINATION ${KIT_INSTALL_PLUGINDIR})
endfunction()
