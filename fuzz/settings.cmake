# settings.dat reader.
zelto_fuzzer(settings SOURCES settings_fuzzer.cpp DEPS zelto_app)
