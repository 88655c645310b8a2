#!/usr/bin/env bash
# Installs the built package on a fresh minimal Debian 12 root, plays the installed game
# offscreen from the splash to the title without options, then removes it and checks that
# nothing of it is left. Needs root (chroot) and debootstrap for the first run.
#   scripts/package-test.sh [dist/escape-room_VERSION_ARCH.deb]   (default: the newest in dist/)
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls -t dist/escape-room_*.deb 2>/dev/null | head -n 1)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "package-test.sh: no package; run scripts/package.sh first" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "package-test.sh: needs root (it uses chroot)" >&2; exit 2; }

# The same cached base root as the project's fresh-machine check.
cachedir="${XDG_CACHE_HOME:-$HOME/.cache}/fresh-machine"; mkdir -p "$cachedir"
cache="$cachedir/bookworm.tar"
if [ ! -f "$cache" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
  uri=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  base=$(mktemp -d)
  debootstrap --variant=minbase bookworm "$base" "$uri" >"$cachedir/debootstrap.log" 2>&1
  tar -C "$base" -cf "$cache" .
  rm -rf "$base"
fi
root=$(mktemp -d)
cleanup() { umount "$root/proc" 2>/dev/null || true; umount "$root/dev" 2>/dev/null || true; rm -rf "$root"; }
trap cleanup EXIT
tar -C "$root" -xf "$cache"
cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
rm -f "$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mkdir -p "$root/tmp/pkg"
cp "$deb" "$root/tmp/pkg/"
name=$(basename "$deb")
cat >"$root/tmp/pkg/to-title.txt" <<'SCRIPT'
# First start: the splash, the consent screen (no country chosen), then the title.
expect scene splash
wait 3.2
expect scene gdpr
tap SelectButton
wait 7
expect scene vesktitle
expect consent 0 1
screenshot /tmp/pkg/title.png
SCRIPT

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
# Every file of the root, apart from the live and scratch folders.
snapshot() { in_root find / -xdev \( -path /proc -o -path /dev -o -path /tmp -o -path /var/cache/apt -o -path /var/lib/apt/lists -o -path /var/log \) -prune -o -print | sort; }

step() { echo "== $*"; }
step "apt-get update"
in_root apt-get update -qq
snapshot >"$root/tmp/pkg/before"

step "apt install ./$name"
# What it would take without the recommended packages, for comparison (nothing is installed).
lean=$(in_root apt-get install --no-install-recommends --assume-no "/tmp/pkg/$name" 2>/dev/null || true)
echo "without recommends: $(echo "$lean" | grep -oE '[0-9]+ newly installed' | cut -d' ' -f1) new packages (escape-room included);" \
  "$(echo "$lean" | grep -E '^(Need to get|After this operation)' | tr '\n' ' ')"
in_root apt-get install -y "/tmp/pkg/$name" >"$root/tmp/pkg/install.log" 2>&1 ||
  { tail -n 20 "$root/tmp/pkg/install.log"; exit 1; }
grep -E '^(Need to get|After this operation)' "$root/tmp/pkg/install.log" || true
new=$(awk '/^The following NEW packages will be installed:/{f=1; next} /^[^ ]/{f=0} f' "$root/tmp/pkg/install.log" | wc -w)
echo "new packages, escape-room included: $new ($(awk '/^The following NEW packages will be installed:/{f=1; next} /^[^ ]/{f=0} f' \
  "$root/tmp/pkg/install.log" | tr -s ' \n' ' ' | sed 's/^ //'))"
in_root dpkg -L escape-room | sort >"$root/tmp/pkg/files"

step "installed files"
app_id=org.escaperoom.EscapeRoom
for f in /usr/bin/escape-room /usr/share/escape-room/content/settings.json "/usr/share/applications/$app_id.desktop" \
         "/usr/share/metainfo/$app_id.metainfo.xml" "/usr/share/icons/hicolor/48x48/apps/$app_id.png" \
         "/usr/share/icons/hicolor/256x256/apps/$app_id.png" /usr/share/doc/escape-room/copyright; do
  [ -e "$root$f" ] || { echo "missing: $f"; exit 1; }
done
in_root escape-room --version

step "the installed game, offscreen, from the splash to the title"
in_root /bin/sh -c 'mkdir -p /tmp/pkg/home && cd /tmp/pkg/home && HOME=/tmp/pkg/home SDL_VIDEODRIVER=offscreen \
  SDL_AUDIODRIVER=dummy escape-room --script /tmp/pkg/to-title.txt' >"$root/tmp/pkg/run.log" 2>&1 ||
  { cat "$root/tmp/pkg/run.log"; exit 1; }
[ -s "$root/tmp/pkg/title.png" ] || { echo "no screenshot of the title"; cat "$root/tmp/pkg/run.log"; exit 1; }
grep -q 'no audio device\|not found\|cannot' "$root/tmp/pkg/run.log" && { cat "$root/tmp/pkg/run.log"; exit 1; }
echo "reached the title; screenshot $(stat -c %s "$root/tmp/pkg/title.png") bytes"
if [ -n "${KEEP_SCREENSHOT:-}" ]; then cp "$root/tmp/pkg/title.png" "$KEEP_SCREENSHOT"; fi

step "apt remove escape-room"
in_root apt-get remove -y escape-room >"$root/tmp/pkg/remove.log" 2>&1 || { tail -n 20 "$root/tmp/pkg/remove.log"; exit 1; }
snapshot >"$root/tmp/pkg/after"
status=$(in_root dpkg-query -W -f='${db:Status-Abbrev}' escape-room 2>/dev/null || true)
[ -z "$status" ] || [ "${status:0:2}" = "un" ] || { echo "still known to dpkg: $status"; exit 1; }
# What the package put there and is still there, less folders that other packages own too.
left=$(comm -12 "$root/tmp/pkg/files" "$root/tmp/pkg/after" | while read -r p; do
  in_root dpkg-query -S "$p" >/dev/null 2>&1 || echo "$p"
done)
stray=$(comm -13 "$root/tmp/pkg/before" "$root/tmp/pkg/after" | grep -i 'escape.room\|escaperoom' || true)
if [ -n "$left$stray" ]; then echo "left behind:"; printf '%s\n' $left $stray; exit 1; fi
echo "removed cleanly: no file of the package left ($(wc -l <"$root/tmp/pkg/files") paths checked)"
