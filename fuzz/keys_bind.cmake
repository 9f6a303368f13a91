# keys.bind reader.
zelto_fuzzer(keys_bind SOURCES keys_bind_fuzzer.cpp DEPS zelto_input)
