qr_add_bench(bench_frame SOURCES ${CMAKE_SOURCE_DIR}/bench/FramePassBench.cpp LIBS qr_game_frame)
