#!/usr/bin/env bash
# Builds and runs the long tests, each printing its figures: under the address and
# undefined-behaviour checks in build-long/, the kill test (1,000 kills during saves) and
# the monkey (1,000,000 seeded events over the whole game, as 8 games 4 at a time); without
# them in build-long-rel/, the soak (an hour of virtual play in an offscreen window, memory
# and the picture cache measured). A failing monkey seed N is left as a console script in
# build-long/tests/long/monkey-failure-seedN.txt.
#   scripts/long-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-long -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DESCAPE_ROOM_LONG_TESTS=ON >/dev/null
cmake -S . -B build-long-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_ROOM_LONG_TESTS=ON >/dev/null
ninja -C build-long -j4 kill_test monkey
ninja -C build-long-rel -j4 soak
show='^[0-9]+: (kill test|monkey|soak)|tests passed|Failed'
status=0
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-long -L long -E soak --output-on-failure -V | grep -E "$show" || status=1
ctest --test-dir build-long-rel -R '^soak$' --output-on-failure -V | grep -E "$show" || status=1
exit $status
