zelto_benchmark(input_bench SOURCES input_bench.cpp DEPS zelto_input)
