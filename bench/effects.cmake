zelto_benchmark(effects_bench SOURCES effects_bench.cpp DEPS zelto_camera)
