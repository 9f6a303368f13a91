# Unsealing a sealed answer.
zelto_fuzzer(update_unseal SOURCES update_unseal_fuzzer.cpp DEPS zelto_release)
