#!/usr/bin/env bash
# The browser test: builds the page (scripts/web.sh), installs the browser
# driver from the npm registry into build/web-test (playwright-core, which
# drives the system's /usr/bin/chromium and downloads no browser), and plays
# the page in headless Chromium as a phone, in two tabs and offline
# (tests/web/browser-test.mjs). Arguments go to web.sh (-j N).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
"$root/scripts/web.sh" "$@"
# Node.js and npm come with these machines; a machine without them gets Debian's.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  printf 'nodejs\nnpm\n' > "$root/build/node-packages.txt"
  QR_PACKAGES="$root/build/node-packages.txt" "$root/scripts/setup.sh"
fi
test_dir="$root/build/web-test"
mkdir -p "$test_dir"
if [ ! -d "$test_dir/node_modules/playwright-core" ]; then
  (cd "$test_dir" && { [ -f package.json ] || npm init -y >/dev/null; } &&
    npm install --no-audit --no-fund playwright-core@1 >/dev/null)
fi
QR_WEB_TEST_MODULES="$test_dir/node_modules" node "$root/tests/web/browser-test.mjs" "$root/build/web/site" \
  "$root/build/web/screenshots"
