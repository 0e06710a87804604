#!/bin/sh
# Runs the render benchmark in a window under Xvfb (540x960, 24-bit), then
# offscreen, from a build folder given as $1 (default: build).
set -e
BUILD="${1:-build}"
xvfb-run -a -s "-screen 0 540x960x24" "$BUILD/bench/bench_render"
QR_BENCH_OFFSCREEN=1 "$BUILD/bench/bench_render"
