# One opentrack datagram read and checked, and the head's pose the camera lays on the eye.
zelto_benchmark(headtrack_bench SOURCES headtrack_bench.cpp DEPS zelto_headtrack)
