# The update transport's small forms: ticket, path rule, version text.
zelto_fuzzer(update_names SOURCES update_names_fuzzer.cpp DEPS zelto_update)
