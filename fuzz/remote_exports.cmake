# Export lookup over a module image read from another process.
zelto_fuzzer(remote_exports SOURCES remote_exports_fuzzer.cpp DEPS zelto_simlink)
