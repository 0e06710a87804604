qr_add_bench(bench_stage SOURCES ${CMAKE_SOURCE_DIR}/bench/StageBench.cpp LIBS qr_app_scenes)
