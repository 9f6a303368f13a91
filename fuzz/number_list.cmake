# The number-list scan of aircraft.cfg values.
zelto_fuzzer(number_list SOURCES number_list_fuzzer.cpp DEPS zelto_simlink)
