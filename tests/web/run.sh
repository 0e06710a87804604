#!/usr/bin/env bash
# The browser test: builds the page (scripts/web.sh), installs the browser
# driver from the npm registry into build/web-test (playwright-core, which
# drives the system's /usr/bin/chromium and downloads no browser), and plays
# ?autoplay=correct&stages=1 in headless Chromium (tests/web/browser-test.mjs).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
"$root/scripts/web.sh"
test_dir="$root/build/web-test"
mkdir -p "$test_dir"
if [ ! -d "$test_dir/node_modules/playwright-core" ]; then
  (cd "$test_dir" && { [ -f package.json ] || npm init -y >/dev/null; } &&
    npm install --no-audit --no-fund playwright-core@1 >/dev/null)
fi
QR_WEB_TEST_MODULES="$test_dir/node_modules" node "$root/tests/web/browser-test.mjs" "$root/build/web/site" \
  "$root/build/web/screenshots"
