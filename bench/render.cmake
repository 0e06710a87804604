find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
qr_add_bench(bench_render SOURCES ${CMAKE_SOURCE_DIR}/bench/RenderBench.cpp ${CMAKE_SOURCE_DIR}/bench/FillRateFloor.cpp
  LIBS qr_app_scenes qr_engine_render qr_engine_ui SDL2::SDL2 PkgConfig::EPOXY)
