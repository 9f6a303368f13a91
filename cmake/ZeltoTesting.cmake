# Tests: GoogleTest natively (Debian's package) and cross-built for Windows from Debian's sources.
# Windows test executables run under Wine through CMAKE_CROSSCOMPILING_EMULATOR, one ctest
# entry per executable (a Wine process start costs about a second).

if(ZELTO_WINDOWS)
  set(_gtest_src /usr/src/googletest)
  if(NOT EXISTS ${_gtest_src}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${_gtest_src}: run scripts/setup.sh")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  add_subdirectory(${_gtest_src} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
    add_library(GTest::gmock ALIAS gmock)
  endif()
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# zelto_test(name SOURCES ... DEPS ... [WINDOWS_ONLY] [NATIVE_ONLY] [LABELS ...])
function(zelto_test name)
  cmake_parse_arguments(ARG "WINDOWS_ONLY;NATIVE_ONLY" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  if(ARG_WINDOWS_ONLY AND NOT ZELTO_WINDOWS)
    return()
  endif()
  if(ARG_NATIVE_ONLY AND ZELTO_WINDOWS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zelto_options ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(ZELTO_WINDOWS)
    target_link_options(${name} PRIVATE -mconsole)
    add_test(NAME win32.${name} COMMAND ${name} --gtest_brief=1)
    # Windows tests share one display, desktop and wineserver (focus, hooks, SendInput):
    # they run one at a time, beside the native ones.
    set_tests_properties(win32.${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "win32;${ARG_LABELS}"
                         RESOURCE_LOCK wine_desktop)
  else()
    gtest_discover_tests(${name} TEST_PREFIX "native." DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "native;${ARG_LABELS}")
  endif()
endfunction()
