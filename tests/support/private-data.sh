#!/bin/sh
# Runs one test process with a data folder of its own ($XDG_DATA_HOME), so no
# test reads or overwrites the saved progress of whoever runs the tests, and
# tests running in parallel never share (or lock) one folder. Sound and video
# default to SDL's dummy and offscreen drivers (a caller's choice stands).
dir="$(mktemp -d "${TMPDIR:-/tmp}/qr_test_data.XXXXXX")" || exit 1
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" XDG_DATA_HOME="$dir" "$@"
status=$?
rm -rf "$dir"
exit $status
