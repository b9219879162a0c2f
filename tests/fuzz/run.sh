#!/bin/bash
# Runs the fuzz targets built in BUILD_DIR: each first over every input kept
# here (the seed corpus and the regression inputs of past findings), then
# for SECONDS of new inputs. Usage: tests/fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
#
# New inputs that add coverage go to BUILD_DIR/fuzz-corpus/TARGET; an input
# that breaks a promise goes to BUILD_DIR/fuzz-findings/, to be kept as a
# regression input in tests/fuzz/regressions/TARGET once it is fixed.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(x11_text win32_text compositor_report qt_command_line win32_command_line target_size)
fi

# A smaller quarantine than AddressSanitizer's 256 MB still holds every
# block freed within one input, and spares the page faults of always fresh
# memory, which took over half the time of the command-line targets.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32}

findings="$build/fuzz-findings"
mkdir -p "$findings"
failed=()
for target in "${targets[@]}"; do
    fuzzer="$build/tests/fuzz/${target}_fuzzer"
    corpus="$here/corpus/$target"
    regressions="$here/regressions/$target"
    work="$build/fuzz-corpus/$target"
    log="$build/fuzz-$target.log"
    mkdir -p "$work"

    # Every input kept, one by one: a regression fails here by name.
    kept=$(find "$corpus" "$regressions" -type f 2>/dev/null | sort)
    if [ -n "$kept" ] && ! "$fuzzer" $kept >"$log" 2>&1; then
        echo "$target: a kept input breaks a promise (see $log)"
        failed+=("$target")
        continue
    fi

    # New inputs, from everything kept and found so far.
    dirs=("$work" "$corpus")
    [ -d "$regressions" ] && dirs+=("$regressions")
    if ! "$fuzzer" "${dirs[@]}" -max_total_time="$seconds" -max_len=8192 -timeout=30 \
        -print_final_stats=1 -artifact_prefix="$findings/$target-" >>"$log" 2>&1; then
        echo "$target: a new input breaks a promise (see $log and $findings)"
        failed+=("$target")
        continue
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    coverage=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')
    echo "$target: $(echo "$kept" | grep -c .) kept inputs pass; $runs runs in ${seconds} s, $coverage, 0 findings"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found: ${failed[*]}"
    exit 1
fi
