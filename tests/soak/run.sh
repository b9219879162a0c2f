#!/bin/bash
# Soaks on demand (make soak): Quillmere for a given time under windows that
# never rest and a pointer that never stops, on each desktop in turn, with
# its memory, open files or handles, and on Wayland the compositor's side,
# printed at the start, every minute, after the warm-up and at the end.
# Each fails when a figure grows after the warm-up beyond its allowance,
# when the program ends, or when its lines do not name the window under the
# pointer. Not part of make test.
#
# Usage: tests/soak/run.sh MINUTES [x11] [kwin] [gnome] [wine]
#        (build folders BUILD_DIR and WIN64_DIR; SOAK_SEED repeats a run;
#        each soak's output also goes to BUILD_DIR/soak-NAME.log)
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

minutes=${1:?usage: tests/soak/run.sh MINUTES [x11] [kwin] [gnome] [wine]}
shift
soaks=("$@")
[ ${#soaks[@]} -eq 0 ] && soaks=(x11 kwin gnome wine)
BUILD_DIR=${BUILD_DIR:-build}
WIN64_DIR=${WIN64_DIR:-build-win64}
JOBS=${JOBS:-$(nproc)}
seed=${SOAK_SEED:-}

say() { printf '\n== %s\n' "$*"; }

linux_targets=(quillmere)
wine=""
for soak in "${soaks[@]}"; do
    case $soak in
        x11) linux_targets+=(quillmere_x11_soak) ;;
        kwin) linux_targets+=(quillmere_kwin_soak) ;;
        gnome) linux_targets+=(quillmere_gnome_shell_soak) ;;
        wine) wine=yes ;;
        *) echo "no soak called $soak (x11, kwin, gnome, wine)" >&2; exit 2 ;;
    esac
done

set -e
tools/install-packages.sh build test ${wine:+windows}
if [ ${#linux_targets[@]} -gt 1 ]; then
    say "Building ${linux_targets[*]} in $BUILD_DIR"
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_BUILD_TESTS=ON >/dev/null
    cmake --build "$BUILD_DIR" -j "$JOBS" --target "${linux_targets[@]}"
fi
if [ -n "$wine" ]; then
    say "Building quillmere.exe and its soak in $WIN64_DIR"
    cmake -S . -B "$WIN64_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_BUILD_GUI=ON \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
    cmake --build "$WIN64_DIR" -j "$JOBS" --target quillmere quillmere_win32_soak
fi
set +e

failed=()
for soak in "${soaks[@]}"; do
    log="$BUILD_DIR/soak-$soak.log"
    case $soak in
        x11) command=("$BUILD_DIR/tests/soak/quillmere_x11_soak" "$BUILD_DIR/app/quillmere") ;;
        kwin) command=("$BUILD_DIR/tests/soak/quillmere_kwin_soak" "$BUILD_DIR/app/quillmere") ;;
        gnome) command=("$BUILD_DIR/tests/soak/quillmere_gnome_shell_soak"
                        "$BUILD_DIR/app/quillmere") ;;
        wine) command=(tests/soak/wine_soak.sh "$WIN64_DIR") ;;
    esac
    say "Soak: $soak, $minutes minutes"
    mkdir -p "$BUILD_DIR"
    "${command[@]}" "$minutes" $seed 2>&1 | tee "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || failed+=("$soak")
done

say "Soaks: ${soaks[*]}"
if [ ${#failed[@]} -ne 0 ]; then
    printf 'Failed: %s (see %s/soak-NAME.log)\n' "${failed[*]}" "$BUILD_DIR" >&2
    exit 1
fi
echo "All passed"
