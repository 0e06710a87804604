#!/bin/sh
# Runs one test process with a data folder of its own ($XDG_DATA_HOME), so no
# test reads or overwrites the saved progress of whoever runs the tests, and
# tests running in parallel never share (or lock) one folder.
dir="$(mktemp -d "${TMPDIR:-/tmp}/qr_test_data.XXXXXX")" || exit 1
XDG_DATA_HOME="$dir" "$@"
status=$?
rm -rf "$dir"
exit $status
