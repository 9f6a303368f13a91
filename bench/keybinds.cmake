zelto_benchmark(keybinds_bench SOURCES keybinds_bench.cpp DEPS zelto_pages)
