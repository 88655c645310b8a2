#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a while.
#   scripts/fuzz.sh                 every target for 60 seconds (the CI step)
#   scripts/fuzz.sh --seconds 3600  every target for an hour
#   scripts/fuzz.sh --only scene_file --seconds 600
# New inputs that widen coverage go to build-fuzz/corpus/TARGET (seeded from
# tests/fuzz/corpus/TARGET); a failing input is written to build-fuzz/failures/ and the
# script exits non-zero: copy it to tests/fuzz/regressions/TARGET/ as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    *) echo "usage: scripts/fuzz.sh [--seconds N] [--only TARGET]" >&2; exit 2 ;;
  esac
done

targets=(scene_file settings_file countries_file prefs_file script_line console_run)
[ -n "$only" ] && targets=("$only")

dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DESCAPE_ROOM_FUZZ=ON >/dev/null
ninja -C "$dir" -j "${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}" fuzzers

mkdir -p "$dir/failures"
failed=0
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  start=$(date +%s)
  # The kept inputs are read too, so a fixed fault stays fixed; only new finds are written.
  if ASAN_OPTIONS=detect_leaks=0 "$dir/tests/fuzz/fuzz-$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -artifact_prefix="$dir/failures/$t-" -print_final_stats=1 \
      "$corpus" "tests/fuzz/corpus/$t" $( [ -d "tests/fuzz/regressions/$t" ] && echo "tests/fuzz/regressions/$t" ) \
      >"$dir/fuzz-$t.log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/fuzz-$t.log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$dir/fuzz-$t.log" | tail -1 | grep -o '[0-9]*' || echo "?")
  echo "fuzz-$t: $status, $runs runs in $(( $(date +%s) - start )) s, coverage $cov (log: $dir/fuzz-$t.log)"
done
[ "$failed" = 0 ] || { echo "failing inputs are in $dir/failures/" >&2; exit 1; }
