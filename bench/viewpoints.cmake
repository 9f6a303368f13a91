zelto_benchmark(viewpoints_bench SOURCES viewpoints_bench.cpp DEPS zelto_viewpoints zelto_simlink)
target_compile_definitions(viewpoints_bench PRIVATE ZELTO_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/testdata")
