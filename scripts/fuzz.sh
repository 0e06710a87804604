#!/usr/bin/env bash
# Fuzzes the parsers of bad input (data tables, save file, scripted touches,
# tuning tables) and the content checker over them with clang's libFuzzer
# under ASan + UBSan, in build/fuzz.
#   scripts/fuzz.sh                 3 minutes per target
#   scripts/fuzz.sh --seconds 5     a short run (part of scripts/test.sh)
#   scripts/fuzz.sh --seconds 600 Save Tuning   only these targets
#   scripts/fuzz.sh --jobs 2        two fuzzing processes per target (their
#                                   logs in build/fuzz/jobs/<target>/)
# Each target starts from its seeds (the shipped tables, tests/fuzz/seeds) and
# keeps what it finds in build/fuzz/corpus/<target>; a crash, a sanitizer
# report or a hang is written to build/fuzz/findings/<target>/ and makes the
# script fail after all targets have run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=180
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option '$1'" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(Tables Save TouchScript Tuning ContentCheck)

build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQR_FUZZ=ON -DQR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target $(printf 'qr_fuzz_%s ' "${targets[@]}")

seeds() {
  case "$1" in
    Tables) echo "$root/content/DataTable" ;;
    Tuning) echo "$root/content/Tuning" ;;
    Save) echo "$root/tests/fuzz/seeds/save" ;;
    TouchScript) echo "$root/tests/fuzz/seeds/touch" ;;
    ContentCheck) echo "$root/tests/fuzz/seeds/content" ;;
  esac
}

failed=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  echo "== fuzz $t for ${seconds}s, $jobs job(s)"
  parallel=()
  logs=("$build/$t.log")
  if [ "$jobs" -gt 1 ]; then
    # Each job writes its own log (fuzz-<n>.log) in the folder it runs in.
    jobdir="$build/jobs/$t"
    rm -rf "$jobdir" && mkdir -p "$jobdir"
    parallel=(-jobs="$jobs" -workers="$jobs")
    logs=("$jobdir"/fuzz-*.log)
  fi
  if ! (cd "${jobdir:-$build}" && "$build/tests/fuzz/qr_fuzz_$t" "$corpus" "$(seeds "$t")" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
      "${parallel[@]}" >"$build/$t.log" 2>&1); then
    failed+=("$t")
    echo "   finding: see $build/$t.log and $findings/" >&2
  fi
  if [ "$jobs" -gt 1 ]; then
    logs=("$jobdir"/fuzz-*.log)
    # A job's finding does not always reach the parent's exit status.
    if [ -n "$(ls -A "$findings")" ] && [[ " ${failed[*]} " != *" $t "* ]]; then
      failed+=("$t")
      echo "   finding: see ${logs[*]} and $findings/" >&2
    fi
  fi
  for log in "${logs[@]}"; do
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | sed "s|^|   $(basename "$log"): |" || true
  done
  unset jobdir
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
