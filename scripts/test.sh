#!/usr/bin/env bash
# Sets up, builds and runs every test: a plain build and an AddressSanitizer +
# UBSan build, the content checker on the shipped content and a headless
# autoplay, a short soak under the sanitizers, a short run of each parser's fuzz
# target, and (in CI, or with QR_WEB_TEST=1) the browser build played in
# headless Chromium.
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
build "$root/build/release" -DQR_WERROR=ON
ctest --test-dir "$root/build/release" --output-on-failure -j "$jobs"

echo "== shipped content and a headless run"
"$root/build/release/app/quizrunner" --check-content
rm -rf "$root/build/test-data"
"$root/build/release/app/quizrunner" --headless --autoplay correct --stages 2 --seed 1 --data-dir "$root/build/test-data"

echo "== sanitizer build (ASan + UBSan)"
build "$root/build/asan" -DQR_SANITIZE=ON -DQR_BUILD_BENCH=OFF -DQR_WERROR=ON
ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs"

echo "== soak: three stages of random autoplay under the sanitizers"
"$root/scripts/soak.sh" 3

echo "== fuzz targets, a few seconds each (clang + libFuzzer, ASan + UBSan)"
"$root/scripts/fuzz.sh" --seconds 5

if [ "${QR_WEB_TEST:-}" = 1 ] || [ "${CI:-}" = true ]; then
  echo "== the browser build in headless Chromium"
  "$root/tests/web/run.sh"
else
  echo "== browser test skipped: set QR_WEB_TEST=1 to run it (CI runs it)"
fi
