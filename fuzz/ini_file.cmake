# The INI reader and the traits derived from an aircraft.cfg.
zelto_fuzzer(ini_file SOURCES ini_file_fuzzer.cpp DEPS zelto_simlink)
