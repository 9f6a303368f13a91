# scenery.cfg's areas through the portable profile reader.
zelto_fuzzer(scenery_cfg SOURCES scenery_cfg_fuzzer.cpp DEPS zelto_airports)
