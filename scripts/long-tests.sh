#!/usr/bin/env bash
# Builds and runs the long tests under the address and undefined-behaviour checks, in
# build-long/: the kill test (1,000 kills during saves) and the monkey (1,000,000 seeded
# events over the whole game). Each prints its figures; a failing monkey seed is left as a
# console script in build-long/tests/long/monkey-failure.txt.
#   scripts/long-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-long
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DESCAPE_ROOM_LONG_TESTS=ON >/dev/null
ninja -C "$dir" kill_test monkey
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$dir" -L long --output-on-failure -V | grep -E "^[0-9]+: (kill test|monkey)|tests passed|Failed"
