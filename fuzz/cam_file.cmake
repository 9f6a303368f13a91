# Viewpoint files (.cam): the binary format and the older text format.
zelto_fuzzer(cam_file SOURCES cam_file_fuzzer.cpp DEPS zelto_viewpoints)
