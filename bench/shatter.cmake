qr_add_bench(bench_shatter SOURCES ${CMAKE_SOURCE_DIR}/bench/ShatterBench.cpp LIBS qr_game_walls)
