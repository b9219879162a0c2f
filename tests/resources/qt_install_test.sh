#!/bin/sh
# Installs the build into a fresh prefix and checks what a desktop reads
# there: the entry and the metadata as their own validators see them, the
# icon the entry names, the manual page and the program itself.
# Usage: qt_install_test.sh BUILD_DIR
set -eu

build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/quillmere.desktop
[ -f "$entry" ] || fail "no desktop entry"
# It prints hints even when it succeeds; a clean entry gets no word at all.
said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"

# The metadata, with the desktop entry it names beside it.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$prefix/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "no 32 px icon named $icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon named $icon"

page=$prefix/share/man/man1/quillmere.1
[ -f "$page" ] || fail "no manual page"
warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1) || fail "groff: $warnings"
[ -z "$warnings" ] || fail "the manual page: $warnings"

# The program carries the KWin script and writes it where only KWin reads
# it; a copy installed beside it would be one nobody loads or keeps up.
[ -z "$(find "$prefix" -name '*.js' -path '*kwin*')" ] || fail "a KWin script installed as a file"

version=$(env -u DISPLAY "$prefix/bin/quillmere" --version) || fail "the installed program"
case $version in
    "quillmere "[0-9]*) ;;
    *) fail "the installed program says: $version" ;;
esac
# The release software centres list is the one installed.
grep -q "<release version=\"${version#quillmere }\"" \
    "$prefix/share/metainfo/example.quillmere.Quillmere.metainfo.xml" ||
    fail "the metadata lists no release ${version#quillmere }"
grep -q '^\.SH SEE ALSO' "$page" || fail "the manual page has no SEE ALSO"

exit $failed
