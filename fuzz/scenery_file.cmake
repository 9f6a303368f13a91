# One scenery file's airports (seeds: later simulators' files from testdata/bgl, and our own).
zelto_fuzzer(scenery_file SOURCES scenery_file_fuzzer.cpp DEPS zelto_airports)
