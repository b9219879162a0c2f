#!/bin/bash
# Makes a Debian root holding a newer desktop than this machine's, for the
# end-to-end tests to run that desktop's compositor in. The packages come
# from Debian's archive into the root only; the machine's own stay as they
# are. A root made from the same list, suite and script is kept; unstable's
# roots are made anew each day.
#
#   tools/desktop-root.sh kwin|gnome SUITE DIR
#
# For KWin the root also holds the scripting headers of the KWin it runs,
# under /usr/src/kwin/src, for the tests that check the names it offers.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 kwin|gnome SUITE DIR" >&2
    exit 2
fi
kind=$1 suite=$2 dir=$3
here=$(cd "$(dirname "$0")" && pwd)
list=$here/roots/$kind.txt
if [ ! -f "$list" ]; then
    echo "$0: no package list $list" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: making a root needs root (mmdebstrap's root mode)" >&2
    exit 1
fi

packages=$(sed -e 's/#.*//' "$list" | xargs | tr ' ' ,)
key=$({
    echo "$suite"
    case $suite in unstable | sid) date -u +%F ;; esac
    cat "$list" "$0"
} | sha256sum | cut -d' ' -f1)

mkdir -p "$(dirname "$dir")"
# A second caller (the background run during the build, then the tests'
# own) waits here for the first instead of making the root twice.
exec 9>"$dir.lock"
flock 9
if [ -d "$dir" ] && [ "$(cat "$dir.stamp" 2>/dev/null)" = "$key" ]; then
    echo "$dir: up to date"
    exit 0
fi

# --one-file-system: a mount left inside an old root is never followed.
rm -rf --one-file-system "$dir" "$dir.new" "$dir.stamp"
start=$(date +%s)
# Unsafe I/O: dpkg's syncs make up most of the time, and a root that is
# cut short is made again from the start anyway. Documentation and
# translations are not needed to run a compositor.
mmdebstrap --variant=minbase --include="$packages" \
    --dpkgopt=force-unsafe-io \
    --dpkgopt='path-exclude=/usr/share/doc/*' \
    --dpkgopt='path-exclude=/usr/share/man/*' \
    --dpkgopt='path-exclude=/usr/share/locale/*' \
    --dpkgopt='path-include=/usr/share/locale/locale.alias' \
    --skip=cleanup/apt/lists \
    "$suite" "$dir.new"

if [ "$kind" = kwin ]; then
    # The source of the KWin installed, from the root's own archives.
    version=$(chroot "$dir.new" dpkg-query -W -f '${source:Version}' kwin-wayland)
    sed -n 's/^deb /deb-src /p' "$dir.new/etc/apt/sources.list" \
        >"$dir.new/etc/apt/sources.list.d/quillmere-source.list"
    chroot "$dir.new" apt-get update -q
    mkdir -p "$dir.new/usr/src/kwin"
    # Only the upstream tarball: the headers are KWin's own.
    chroot "$dir.new" sh -c "cd /usr/src/kwin && apt-get source --tar-only -q kwin=$version"
    tar -xf "$dir.new"/usr/src/kwin/kwin_*.orig.tar.* -C "$dir.new/usr/src/kwin" \
        --strip-components=1 --wildcards '*/src/*.h'
    rm -f "$dir.new"/usr/src/kwin/kwin_*
fi
chroot "$dir.new" apt-get clean
rm -rf "$dir.new"/var/lib/apt/lists/*

mv "$dir.new" "$dir"
echo "$key" >"$dir.stamp"
echo "$dir: made in $(($(date +%s) - start)) s"
