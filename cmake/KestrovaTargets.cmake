# kestrova_library(<target> [PUBLIC <targets...>] [PRIVATE <targets...>])
# One static library from every .cpp file of the calling folder (recursively).
# PUBLIC dependencies are those the library's headers need, so its dependants
# get them too; PRIVATE ones serve its .cpp files alone (their include folders
# and flags reach no dependant, only the link line does).
function(kestrova_library target)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # A subfolder with a CMakeLists.txt of its own (a program, say) is not part of the library.
  file(GLOB_RECURSE own_lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(subfolder ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${subfolder}/")
  endforeach()
  if(NOT sources)
    # A folder whose code has not been written yet still links for its dependants.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# kestrova_test(<name> DIR <folder under tests/> DEPS <targets...>)
# One GoogleTest program from every .cpp file of tests/<folder>. A test that
# hangs (a read waiting on a named pipe, say) fails after half an hour rather
# than holding the run up for ever; the slowest take about two minutes in a plain build.
function(kestrova_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "KESTROVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}" TIMEOUT 1800)
endfunction()
