# The PE reader behind the module's check-table generator.
zelto_fuzzer(module_pe_file SOURCES module_pe_file_fuzzer.cpp DEPS zelto_module)
