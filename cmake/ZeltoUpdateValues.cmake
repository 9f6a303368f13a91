# The update values of the build: host, the 404-byte verification key and the two clients'
# shared keys, read from the publisher's file (ZELTO_UPDATE_VALUES, kept outside the repository;
# tools/publisher makes one). Lines "name=value": host, verification_key, zelto_key, updater_key.
#
# Without that file the build has no values ("not set up in this build"), except the test build
# (ZELTO_FAULT_INJECTION), which makes test-only values at configure time in its own tree:
# update-test-values/ holds a throw-away release key, never a real one.
set(ZELTO_UPDATE_VALUES "" CACHE FILEPATH "The publisher's update values file (outside the repository)")
set(ZELTO_UPDATE_TEST_VALUES_DIR ${CMAKE_BINARY_DIR}/update-test-values CACHE INTERNAL "")

function(_zelto_make_test_update_values dir)
  if(EXISTS ${dir}/values.txt)
    return()
  endif()
  find_program(OPENSSL_PROGRAM openssl REQUIRED)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${OPENSSL_PROGRAM} genrsa -out ${dir}/test-release-key.pem 3072
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${OPENSSL_PROGRAM} rsa -in ${dir}/test-release-key.pem -pubout -outform MSBLOB
                          -out ${dir}/verification_key.blob
                  RESULT_VARIABLE failed2 OUTPUT_QUIET ERROR_QUIET)
  if(failed OR failed2)
    message(FATAL_ERROR "openssl could not make the test update key")
  endif()
  file(READ ${dir}/verification_key.blob blob HEX)
  string(RANDOM LENGTH 64 ALPHABET 0123456789abcdef zelto_key)
  string(RANDOM LENGTH 64 ALPHABET 0123456789abcdef updater_key)
  file(WRITE ${dir}/values.txt "# Test-only update values of this build tree: never a release's.\n"
       "host=127.0.0.1\nverification_key=${blob}\nzelto_key=${zelto_key}\nupdater_key=${updater_key}\n")
endfunction()

set(_values_file "${ZELTO_UPDATE_VALUES}")
if(NOT _values_file AND ZELTO_FAULT_INJECTION)
  _zelto_make_test_update_values(${ZELTO_UPDATE_TEST_VALUES_DIR})
  set(_values_file ${ZELTO_UPDATE_TEST_VALUES_DIR}/values.txt)
endif()

foreach(name HOST VERIFICATION_KEY ZELTO_KEY UPDATER_KEY)
  set(ZELTO_UPDATE_${name} "")
endforeach()
set(ZELTO_UPDATE_VALUES_ORIGIN "no update values")
if(_values_file)
  file(STRINGS ${_values_file} _lines REGEX "^[a-z_]+=")
  foreach(line ${_lines})
    string(REGEX MATCH "^([a-z_]+)=([^ ]*)$" _ "${line}")
    string(TOUPPER "${CMAKE_MATCH_1}" _name)
    set(ZELTO_UPDATE_${_name} "${CMAKE_MATCH_2}")
  endforeach()
  set(ZELTO_UPDATE_VALUES_ORIGIN "a values file")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_values_file})
endif()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/build_values.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/build_values.cpp @ONLY)
set(ZELTO_UPDATE_VALUES_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/build_values.cpp)
