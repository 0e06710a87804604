qr_add_bench(bench_geometry SOURCES ${CMAKE_SOURCE_DIR}/bench/GeometryBench.cpp LIBS qr_geometry)
