qr_add_bench(bench_physics SOURCES ${CMAKE_SOURCE_DIR}/bench/PhysicsBench.cpp LIBS qr_engine_physics)
