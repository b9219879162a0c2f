#!/bin/bash
# Makes a Debian root holding newer desktops than this machine's, for the
# end-to-end tests to run those desktops' compositors in: each KIND's
# packages, listed in tools/roots/KIND.txt (kwin, gnome). They come from
# Debian's archive into the root only; the machine's own stay as they are.
# A root made from the same lists, suite and script is kept; unstable's
# roots are made anew each day.
#
#   tools/desktop-root.sh SUITE DIR KIND...
#
# With KWin the root also holds the scripting headers of the KWin it runs,
# under /usr/src/kwin/src, for the tests that check the names it offers.
set -euo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 SUITE DIR kwin|gnome..." >&2
    exit 2
fi
suite=$1 dir=$2
shift 2
kinds=("$@")
here=$(cd "$(dirname "$0")" && pwd)
lists=()
for kind in "${kinds[@]}"; do
    lists+=("$here/roots/$kind.txt")
    if [ ! -f "${lists[-1]}" ]; then
        echo "$0: no package list ${lists[-1]}" >&2
        exit 2
    fi
done
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: making a root needs root (mmdebstrap's root mode)" >&2
    exit 1
fi

# Unstable's Release file is valid for a week only, and an archive that
# serves a snapshot of it (as some build machines' do) has let it expire:
# its signature is still checked, its age is not.
aptopts=()
case $suite in unstable | sid) aptopts=(--aptopt='Acquire::Check-Valid-Until "false"') ;; esac

packages=$(sed -e 's/#.*//' "${lists[@]}" | xargs -n1 | sort -u | xargs | tr ' ' ,)
key=$({
    echo "$suite ${kinds[*]}"
    case $suite in unstable | sid) date -u +%F ;; esac
    cat "${lists[@]}" "$0"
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
# Unsafe I/O: dpkg syncs every file it writes, which a root never needs:
# one cut short is made again from the start. Documentation and
# translations are not needed to run a compositor.
mmdebstrap --variant=minbase --include="$packages" "${aptopts[@]}" \
    --dpkgopt=force-unsafe-io \
    --dpkgopt='path-exclude=/usr/share/doc/*' \
    --dpkgopt='path-exclude=/usr/share/man/*' \
    --dpkgopt='path-exclude=/usr/share/locale/*' \
    --dpkgopt='path-include=/usr/share/locale/locale.alias' \
    --skip=cleanup/apt/lists \
    "$suite" "$dir.new"

if [[ " ${kinds[*]} " == *" kwin "* ]]; then
    # The source of the KWin installed, from the root's own archives.
    version=$(chroot "$dir.new" dpkg-query -W -f '${source:Version}' kwin-wayland)
    sed -n 's/^deb /deb-src /p' "$dir.new/etc/apt/sources.list" \
        >"$dir.new/etc/apt/sources.list.d/quillmere-source.list"
    chroot "$dir.new" apt-get update -q -o Acquire::Languages=none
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
