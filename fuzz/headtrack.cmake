# opentrack datagrams and the head-tracking choices file.
zelto_fuzzer(head_datagram SOURCES head_datagram_fuzzer.cpp DEPS zelto_headtrack)
zelto_fuzzer(head_settings SOURCES head_settings_fuzzer.cpp DEPS zelto_headtrack)
