#!/usr/bin/env bash
# Fuzzes the parsers of bad input (data tables, save file, scripted touches,
# tuning tables) and the content checker over them with clang's libFuzzer
# under ASan + UBSan, in build/fuzz.
#   scripts/fuzz.sh                 3 minutes per target
#   scripts/fuzz.sh --seconds 5     a short run (part of scripts/test.sh)
#   scripts/fuzz.sh --seconds 600 Save Tuning   only these targets
# Each target starts from its seeds (the shipped tables, tests/fuzz/seeds) and
# keeps what it finds in build/fuzz/corpus/<target>; a crash, a sanitizer
# report or a hang is written to build/fuzz/findings/<target>/ and makes the
# script fail after all targets have run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=180
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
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
  echo "== fuzz $t for ${seconds}s"
  if ! "$build/tests/fuzz/qr_fuzz_$t" "$corpus" "$(seeds "$t")" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
      >"$build/$t.log" 2>&1; then
    failed+=("$t")
    echo "   finding: see $build/$t.log and $findings/" >&2
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/$t.log" | sed 's/^/   /' || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
