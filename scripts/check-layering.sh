#!/usr/bin/env bash
# Fails when a tracked source file includes across the layers the tree is built
# in: engine/ knows nothing of game/ or app/; game/ knows nothing of app/;
# game/geometry/ uses only the standard library, glm and itself. Also fails on
# a merge's conflict markers left in any tracked text file. Tests follow
# the folder they test (tests of game/ may use the authored content in
# app/scenes/ and the game's scenes, app/GameScenes.h). Prints each offending line as file:line: include.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
status=0

# folder, pattern of includes the folder must not have, pattern of includes
# allowed all the same (optional), why
forbid() {
  local folder="$1" pattern="$2" allowed="${3:-^$}" why="$4" hits
  hits="$(git ls-files --cached --others --exclude-standard -- "$folder" | grep -E '\.(h|hpp|cpp)$' |
    xargs -r grep -nE "^\s*#\s*include\s*$pattern" | grep -vE "include\s*$allowed" || true)"
  if [ -n "$hits" ]; then
    echo "layering: $why" >&2
    echo "$hits" >&2
    status=1
  fi
}

forbid engine/ '["<](game|app)/' '' "engine/ must not include game/ or app/"
forbid tests/engine/ '["<](game|app)/' '' "tests/engine/ must not include game/ or app/"
forbid game/ '["<]app/' '' "game/ must not include app/"
# Tests of game/ may build the authored content of app/scenes/ (the real runner,
# gate and interface templates) and the game's scenes composed from it
# (app/GameScenes.h), and nothing else of app/.
forbid tests/game/ '["<]app/' '["<]app/(scenes/|GameScenes\.h")' \
  "tests/game/ may include only app/scenes/ and app/GameScenes.h of app/"
# Standard headers have no dot and no slash in their name.
forbid game/geometry/ '' '(<[a-z_]+>|<glm/[^>]+>|"game/geometry/[^"]+")' \
  "game/geometry/ uses only the standard library and glm"
# A merge's conflict markers left behind (whole lines, as git writes them).
markers="$(git grep -nE '^(<{7} |>{7} |={7}$)' -- . ':!*.png' || true)"
if [ -n "$markers" ]; then
  echo "conflict markers left by a merge:" >&2
  echo "$markers" >&2
  status=1
fi
exit $status
