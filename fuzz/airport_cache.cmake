# airports.dat reader.
zelto_fuzzer(airport_cache SOURCES airport_cache_fuzzer.cpp DEPS zelto_airports)
