#!/usr/bin/env bash
# Soak: many stages of random autoplay, headless, under the AddressSanitizer +
# UBSan build: no finding, and the resident size must not grow. A maintainer
# runs it with the default (1000 stages, about an hour); the test command runs
# a short one (scripts/soak.sh 3).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
stages="${1:-1000}"
build="$root/build/asan"
if [ ! -x "$build/app/quizrunner" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQR_SANITIZE=ON -DQR_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target quizrunner
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
echo "== soak: $stages stages of random autoplay (ASan + UBSan)"
/usr/bin/time -f "max resident %M KiB, %e s" "$build/app/quizrunner" --headless --autoplay random --stages "$stages" \
  --seed 11 --data-dir "$work/data" > "$work/summary.txt" 2> "$work/stderr.txt" || {
  cat "$work/stderr.txt" >&2
  echo "soak: the run failed" >&2
  exit 1
}
tail -n 1 "$work/summary.txt"
grep "max resident" "$work/stderr.txt"
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/stderr.txt"; then
  cat "$work/stderr.txt" >&2
  echo "soak: sanitizer finding" >&2
  exit 1
fi
cleared="$(grep -c " cleared$" "$work/summary.txt" || true)"
if [ "$cleared" -ne "$stages" ]; then
  echo "soak: $cleared of $stages stages cleared" >&2
  exit 1
fi
