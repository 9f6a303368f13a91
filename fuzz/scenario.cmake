# The stand-in's scenario files.
zelto_fuzzer(scenario SOURCES scenario_fuzzer.cpp DEPS testbed_core)
