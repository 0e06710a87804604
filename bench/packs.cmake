qr_add_bench(bench_packs SOURCES ${CMAKE_SOURCE_DIR}/bench/QuestionPackBench.cpp LIBS qr_game_data)
