#!/bin/bash
# The parsers' line and branch coverage reached by the inputs the fuzz
# targets keep: each target, built again with Clang's source coverage, runs
# every input of its seed corpus, its regression inputs and what fuzzing in
# FUZZ_DIR found (FUZZ_DIR/fuzz-corpus, and any further folders given).
# Usage: tests/fuzz/coverage.sh COVERAGE_DIR FUZZ_DIR [FOLDER_OF_TARGET_FOLDERS...]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
fuzz=$(cd "$2" && pwd)
shift 2
extra=("$fuzz/fuzz-corpus" "$@")
targets=(x11_text win32_text compositor_report qt_command_line win32_command_line target_size)

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMERE_BUILD_DESKTOP=OFF -DQUILLMERE_BUILD_GUI=OFF -DQUILLMERE_BUILD_TESTS=OFF \
    -DQUILLMERE_BUILD_FUZZERS=ON -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$build" -j "${JOBS:-2}" >/dev/null

rm -f "$build"/*.profraw
objects=()
for target in "${targets[@]}"; do
    dirs=("$here/corpus/$target")
    [ -d "$here/regressions/$target" ] && dirs+=("$here/regressions/$target")
    for folder in "${extra[@]}"; do
        [ -d "$folder/$target" ] && dirs+=("$folder/$target")
    done
    LLVM_PROFILE_FILE="$build/$target.profraw" \
        "$build/tests/fuzz/${target}_fuzzer" -runs=0 "${dirs[@]}" >"$build/$target.log" 2>&1
    objects+=(-object "$build/tests/fuzz/${target}_fuzzer")
done
llvm-profdata merge -sparse "$build"/*.profraw -o "$build/fuzz.profdata"
cd "$root"
llvm-cov report "${objects[@]:1}" -instr-profile="$build/fuzz.profdata" \
    app/qt_command_line.cpp app/win32_command_line.cpp core/compositor_report.cpp \
    core/target_size.cpp core/text_format.cpp desktop/compositor_report_fields.cpp \
    desktop/win32_text_utf16.h desktop/x11_text.cpp
