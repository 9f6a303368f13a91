# The airport database over the world scenery, generated into the bench tree from testdata: the
# airports alone, and the same airports with about as much other data as real files carry.
set(_world ${CMAKE_BINARY_DIR}/world-scenery)
set(_detail ${CMAKE_BINARY_DIR}/world-detail-scenery)
add_custom_command(OUTPUT ${_world}/scenery.cfg
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_world}
  COMMAND scenery_gen --world ${PROJECT_SOURCE_DIR}/testdata/ourairports ${_world}
  DEPENDS scenery_gen
  COMMENT "Generating the world scenery")
add_custom_command(OUTPUT ${_detail}/scenery.cfg
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_detail}
  COMMAND scenery_gen --world-detail ${PROJECT_SOURCE_DIR}/testdata/ourairports ${_detail}
  DEPENDS scenery_gen
  COMMENT "Generating the world scenery with taxiway-sized data")
add_custom_target(world_scenery DEPENDS ${_world}/scenery.cfg ${_detail}/scenery.cfg)
zelto_benchmark(airports_bench SOURCES airports_bench.cpp DEPS zelto_airports)
add_dependencies(airports_bench world_scenery)
target_compile_definitions(airports_bench PRIVATE ZELTO_WORLD_SCENERY="${_world}"
                           ZELTO_WORLD_DETAIL_SCENERY="${_detail}")
