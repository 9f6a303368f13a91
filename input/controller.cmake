# The controller thread: XInput and DirectInput 8 devices turned into commands and axis values.
# Included from the top-level list, beside input/'s own library.
zelto_library(zelto_controller
  SOURCES
    input/controller_capture.cpp
    input/controller_device.cpp
    input/controller_directinput.cpp
    input/controller_evaluate.cpp
    input/controller_input.cpp
    input/controller_loop.cpp
  WIN32_SOURCES
    input/controller_directinput_win32.cpp
    input/controller_host_win32.cpp
    input/controller_input_win32.cpp
    input/controller_xinput_win32.cpp
  DEPS zelto_input zelto_app
  WIN32_LIBS dinput8 dxguid user32)

if(ZELTO_WINDOWS)
  add_subdirectory(testbed/xinput_stub ${CMAKE_BINARY_DIR}/testbed/xinput_stub)
endif()
if(ZELTO_TESTS)
  include(tests/input/controller_tests.cmake)
endif()
