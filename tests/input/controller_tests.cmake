# Controller tests: the portable core natively; the XInput and DirectInput paths under Wine.
zelto_test(controller_test
  SOURCES
    tests/input/controller_capture_test.cpp
    tests/input/controller_device_test.cpp
    tests/input/controller_directinput_test.cpp
    tests/input/controller_evaluate_test.cpp
    tests/input/controller_loop_test.cpp
  DEPS zelto_controller)

zelto_test(controller_win32_test WINDOWS_ONLY
  SOURCES tests/input/controller_win32_test.cpp
  DEPS zelto_controller)
if(ZELTO_WINDOWS)
  add_dependencies(controller_win32_test zelto_xinput_stub)
  # The stub replaces the prefix's xinput1_4.dll for the test's run; Wine must take the file
  # itself rather than its own built-in library of that name.
  set_tests_properties(win32.controller_win32_test PROPERTIES
                       ENVIRONMENT "WINEDLLOVERRIDES=mscoree,mshtml=\;xinput1_4=n")
endif()
