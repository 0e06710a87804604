#!/usr/bin/env bash
# Sets up, builds and starts the game: in a window where a display exists,
# otherwise a headless autoplay that prints what happened. Extra arguments go
# to the game (see `quizrunner --help`).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target quizrunner
exe="$root/build/release/app/quizrunner"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  exec "$exe"
elif [ "$#" -eq 0 ]; then
  # No display: the bot plays three stages headless and says what happened.
  exec "$exe" --headless --autoplay correct --stages 3
else
  exec "$exe" "$@"
fi
