#!/bin/bash
# The Windows side without a Windows machine: cross-builds quillmere.exe,
# the core, the Win32 binding and their tests with MinGW-w64 and runs the
# tests under 64-bit Wine on an Xvfb of its own, the program's among them;
# builds the same for 32-bit Windows; and runs the core's tests in a 32-bit
# x86 build, which shows that the exact geometry gives the same answers on a
# 32-bit target.
#
# The 32-bit Windows build is compiled, not run: 32-bit Wine needs the i386
# architecture and a kernel that runs 32-bit programs, which CI's lacks. The
# 32-bit x86 build runs natively where the kernel allows, else under qemu.
#
# Usage: tools/test-windows.sh [--build-only]
#        (build folders: WIN64_DIR, WIN32_DIR, X86_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

WIN64_DIR=${WIN64_DIR:-build-win64}
WIN32_DIR=${WIN32_DIR:-build-win32}
X86_DIR=${X86_DIR:-build-x86}
JOBS=${JOBS:-$(nproc)}
build_only=""
[ "${1:-}" = "--build-only" ] && build_only=yes

say() { printf '\n== %s\n' "$*"; }

# The first of the given programs that exists.
first_program() {
    local program
    for program in "$@"; do
        if command -v "$program" >/dev/null; then
            command -v "$program"
            return
        fi
    done
    echo "none of $* is installed" >&2
    return 1
}

# Configures a build folder; a later run only takes up changed settings.
configure() {
    local dir=$1
    shift
    cmake -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# The size of the program as it would be shipped, stripped, and what it
# imports: only Windows' own DLLs.
report_program() {
    local dir=$1 triplet=$2
    "$triplet-strip" -o "$scratch/quillmere.exe" "$dir/app/quillmere.exe"
    printf '%s: %s bytes stripped, imports %s\n' "$dir/app/quillmere.exe" \
        "$(stat -c %s "$scratch/quillmere.exe")" \
        "$("$triplet-objdump" -p "$scratch/quillmere.exe" | awk '/DLL Name/ { printf "%s ", $3 }')"
}

scratch=$(mktemp -d)
xvfb_pid=""
wineserver=""
cleanup() {
    if [ -n "$wineserver" ]; then
        "$wineserver" -k >/dev/null 2>&1 || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

tools/install-packages.sh windows

say "Building for 64-bit Windows in $WIN64_DIR"
configure "$WIN64_DIR" -S . -DQUILLMERE_BUILD_GUI=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
cmake --build "$WIN64_DIR" -j "$JOBS" ${build_only:+--target quillmere}

say "Building for 32-bit Windows in $WIN32_DIR"
configure "$WIN32_DIR" -S . -DQUILLMERE_BUILD_GUI=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake"
cmake --build "$WIN32_DIR" -j "$JOBS" ${build_only:+--target quillmere}

report_program "$WIN64_DIR" x86_64-w64-mingw32
report_program "$WIN32_DIR" i686-w64-mingw32
if [ -n "$build_only" ]; then
    exit 0
fi

printf 'int main() { return 0; }\n' | g++ -m32 -static -x c++ - -o "$scratch/probe32"
if "$scratch/probe32" 2>/dev/null; then
    x86_runner=""
else
    x86_runner=$(first_program qemu-i386)
fi

say "Building the core for 32-bit x86 in $X86_DIR"
configure "$X86_DIR" -S . -DQUILLMERE_BUILD_GUI=OFF -DQUILLMERE_BUILD_DESKTOP=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/linux-i686.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$x86_runner"
cmake --build "$X86_DIR" -j "$JOBS"

say "Starting Xvfb and a Wine prefix"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
    2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        cat "$scratch/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"

# Debian keeps the 64-bit Wine programs out of PATH, and its "wine" and
# "wineserver" prefer the 32-bit ones where those are installed.
wine=$(first_program /usr/lib/wine/wine64 wine64 wine)
wineserver=$(first_program /usr/lib/wine/wineserver64 wineserver)
export WINEPREFIX="$scratch/wine" WINEARCH=win64 WINEDEBUG=-all WINELOADER="$wine" \
    WINESERVER="$wineserver"
# One server for all the tests, and a prefix made before the first one, so
# that no test pays for it and the helper processes it starts hold none of
# the tests' output open.
mkdir "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
"$wine" wineboot --init </dev/null >"$scratch/wineboot.log" 2>&1
# With no window manager, windows that Wine leaves to one lose their frames
# and take two seconds to close; so Wine manages none and draws the frames.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null \
    >>"$scratch/wineboot.log" 2>&1
# Debian's Wine does not look in the folder of fonts-wine, so its MS Sans
# Serif, and Marlett for the frame's buttons, go where Windows keeps fonts.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
# Wine closes its desktop when the last program leaves it, and the next test
# would start it anew, holding CTest's output pipe open for seconds. A
# program of Wine's own keeps it open until wineserver -k at the end.
"$wine" notepad </dev/null >/dev/null 2>&1 &
# Its window appearing under the pointer moves Wine's cursor; the tests
# start once it is there.
for _ in $(seq 300); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Untitled - Notepad"' && break
    sleep 0.1
done

failed=()
say "Core, Win32 binding, main window and program tests under 64-bit Wine on $DISPLAY"
ctest --test-dir "$WIN64_DIR" --output-on-failure || failed+=("64-bit Windows under Wine")

say "Core tests in the 32-bit x86 build${x86_runner:+ under qemu-i386}"
ctest --test-dir "$X86_DIR" --output-on-failure || failed+=("32-bit x86 core")

if [ ${#failed[@]} -ne 0 ]; then
    printf 'Failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
