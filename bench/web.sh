#!/usr/bin/env bash
# The browser build's benchmark (bench/web-bench.mjs): builds the page
# (scripts/web.sh, arguments go there: -j N), installs the browser driver as
# the browser test does, and prints the download per file, three cold loads on
# localhost and throttled, and the frame rate of 30 s of autoplay at 540x960
# and on a 360x640 phone at ratio 3. QR_WEB_BENCH_SECONDS shortens the runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/web.sh" "$@" >/dev/null
test_dir="$root/build/web-test"
mkdir -p "$test_dir"
if [ ! -d "$test_dir/node_modules/playwright-core" ]; then
  (cd "$test_dir" && { [ -f package.json ] || npm init -y >/dev/null; } &&
    npm install --no-audit --no-fund playwright-core@1 >/dev/null)
fi
QR_WEB_TEST_MODULES="$test_dir/node_modules" node "$root/bench/web-bench.mjs" "$root/build/web/site" \
  "${QR_WEB_BENCH_SECONDS:-30}"
