#!/usr/bin/env bash
# The browser test: builds the web version (scripts/web.sh), serves it on 127.0.0.1 and
# plays it in Debian's headless Chromium at a phone's size, by touch (tests/web/play.mjs).
# Needs only Debian's packages (scripts/apt-packages-web.txt), installed when missing.
#   scripts/web-test.sh [CASE...]     the cases by name; all of them without
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
need=()
for p in $(grep -v '^#' scripts/apt-packages-web.txt); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
scripts/web.sh
# The test drives the installed browser through its DevTools pipe (tests/web/browser.mjs).
node tests/web/play.mjs build-web "$@"
