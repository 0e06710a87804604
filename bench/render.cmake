find_package(SDL2 CONFIG REQUIRED)
qr_add_bench(bench_render SOURCES ${CMAKE_SOURCE_DIR}/bench/RenderBench.cpp
  LIBS qr_engine_render qr_engine_ui SDL2::SDL2)
