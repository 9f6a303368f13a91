# The update description's parser.
zelto_fuzzer(update_manifest SOURCES update_manifest_fuzzer.cpp DEPS zelto_release)
