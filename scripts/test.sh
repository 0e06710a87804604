#!/usr/bin/env bash
# Sets up, builds and runs every test: a plain build and an AddressSanitizer +
# UBSan build, the content checker on the shipped content, then a short
# run of each parser's fuzz target.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
echo "== layering and code style"
"$root/scripts/check-layering.sh"
git -C "$root" ls-files -co --exclude-standard -- '*.h' '*.cpp' | (cd "$root" && xargs clang-format --dry-run -Werror)
jobs="$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

build() {  # dir, extra cmake args...
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== plain build"
build "$root/build/release"
ctest --test-dir "$root/build/release" --output-on-failure -j "$jobs"

echo "== shipped content and a headless run"
"$root/build/release/app/quizrunner" --check-content
"$root/build/release/app/quizrunner" --headless --frames 300 --seed 1 --data-dir "$root/build/test-data"

echo "== sanitizer build (ASan + UBSan)"
build "$root/build/asan" -DQR_SANITIZE=ON -DQR_BUILD_BENCH=OFF
ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs"

echo "== fuzz targets, a few seconds each (clang + libFuzzer, ASan + UBSan)"
"$root/scripts/fuzz.sh" --seconds 5
