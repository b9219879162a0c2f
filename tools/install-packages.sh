#!/bin/sh
# Installs the Debian packages named in tools/packages/<group>.txt that are
# not installed yet. Usage: tools/install-packages.sh GROUP...
set -eu

here=$(dirname "$0")
missing=""
for group in "$@"; do
    for package in $(grep -v '^#' "$here/packages/$group.txt"); do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        if [ "$status" != "install ok installed" ]; then
            missing="$missing $package"
        fi
    done
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
