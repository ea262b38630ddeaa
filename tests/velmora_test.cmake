# velmora_add_test(NAME SOURCES... LIBS ... [ENV VAR=VALUE...]): a GoogleTest binary run through CTest.
# Discovery runs before the tests, not at build time, so sanitizer and GUI
# binaries never run during the build. A test that hangs fails after five
# minutes instead of holding up the whole run. Each test is labelled with its
# binary's name, so a run can leave a whole binary out (`make check` leaves out
# the X11 end-to-end tests: ctest -LE '^shell_x11_tests$').
function(velmora_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The environment goes on the command line through `cmake -E env`: as a
  # test property, a list of variables is cut into property names and values.
  if(T_ENV)
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${T_ENV}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 LABELS ${name})
endfunction()
