qr_add_bench(bench_pictures SOURCES ${CMAKE_SOURCE_DIR}/bench/PicturePaintBench.cpp LIBS qr_engine_resources)
