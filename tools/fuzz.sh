#!/bin/bash
# The parsers' libFuzzer programs (tests/fuzz), built with clang++ in
# build/fuzz.
#
#   tools/fuzz.sh TARGET MINUTES   run fuzz_TARGET at length on 1 core. The
#                                  corpus grows in build/fuzz/corpus/TARGET;
#                                  crashes, leaks and timeouts are kept in
#                                  build/fuzz/findings/TARGET/. Copy each into
#                                  tests/fuzz/reproducers/TARGET/ with a name
#                                  that says what it breaks.
#                                  FUZZ_RUNS=N ends it after N executions
#                                  if that comes first.
#   tools/fuzz.sh smoke [RUNS]     every target for RUNS executions (default
#                                  2000) over its seeds: the test command's
#                                  quick check.
#   tools/fuzz.sh list             the targets.
# Several long runs at once: run "tools/fuzz.sh smoke" first, then each with
# FUZZ_PREPARED=1 so that they share the build and the seeds.
# FUZZ_POOL=heap builds in build/fuzz-heap with every pool block a heap
# allocation of its own, where AddressSanitizer sees misuse inside a pool.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pool_mode=${FUZZ_POOL:-reserved}
case "$pool_mode" in
    reserved) build="$root/build/fuzz"; heap_blocks=OFF ;;
    heap) build="$root/build/fuzz-heap"; heap_blocks=ON ;;
    *) echo "fuzz: FUZZ_POOL is reserved or heap"; exit 2 ;;
esac
jobs=${FUZZ_JOBS:-4}

configure_and_build() {
    mkdir -p "$build"
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMARO_FUZZ=ON -DVELMARO_SANITIZE=OFF -DVELMARO_POOL_HEAP_BLOCKS=$heap_blocks >"$build/build.log" 2>&1 &&
        cmake --build "$build" --target fuzz_all -j "$jobs" >>"$build/build.log" 2>&1 ||
        { grep -E -A5 'error|FAILED' "$build/build.log" | head -60; echo "fuzz: the fuzz build failed"; return 1; }
}

targets() {
    (cd "$build/tests/fuzz" && ls fuzz_* 2>/dev/null | sed 's/^fuzz_//')
}

# Seeds from the project's writers, plus the sound files sox writes for the
# engine's tests. Remade on every call: they cost a second.
make_seeds() {
    local seeds="$build/seeds"
    rm -rf "$seeds"
    "$build/tests/fuzz/make_fuzz_seeds" "$seeds" || return 1
    if command -v sox >/dev/null; then
        bash "$root/tools/testdata/engine-io.sh" "$build/testdata" >/dev/null 2>&1 || true
        local f mode kind
        for f in "$build"/testdata/engine-io/*; do
            # The fuzzer's kind index for reading a file as its kind (mode 6).
            case "$f" in
                *.s32) continue ;;
                *.aiff) kind=1 ;; *.wav) kind=2 ;; *.au) kind=3 ;; *.sf) kind=4 ;; *.aifc) kind=5 ;; *) kind=0 ;;
            esac
            for mode in 0 1 5 $((6 | kind << 3)); do
                { printf "\\$(printf %03o "$mode")"; cat "$f"; } >"$seeds/sound_file/sox-$(basename "$f").$mode"
            done
        done
    fi
}

# libFuzzer's options for every run: a timeout per input well above any
# honest one. Inputs may be as long as a large header plus some data, or as
# the target's longest seed, whichever is longer (a seed cut short is only
# fuzzed truncated).
common_options=(-timeout=20 -rss_limit_mb=2048 -print_final_stats=1)
max_len() {
    local longest
    longest=$(find "$build/seeds/$1" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -1)
    echo "-max_len=$(( ${longest:-0} > 16384 ? longest : 16384 ))"
}
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

smoke() {
    local runs="${1:-2000}" status=0 t
    for t in $(targets); do
        local seeds="$build/seeds/$t" work
        work="$(mktemp -d)"
        mkdir -p "$seeds"
        if (cd "$work" && "$build/tests/fuzz/fuzz_$t" "${common_options[@]}" "$(max_len "$t")" -runs="$runs" -seed=1 \
                "$work" "$seeds" >"$work/log" 2>&1); then
            echo "fuzz smoke: $t ok ($runs runs)"
        else
            echo "fuzz smoke: $t FAILED"
            tail -40 "$work/log"
            status=1
        fi
        rm -rf "$work"
    done
    return $status
}

at_length() {
    local t="$1" minutes="$2"
    [ -x "$build/tests/fuzz/fuzz_$t" ] || { echo "fuzz: no target $t (tools/fuzz.sh list)"; return 2; }
    local corpus="$build/corpus/$t" findings="$build/findings/$t"
    mkdir -p "$corpus" "$findings" "$build/seeds/$t"
    (cd "$findings" && "$build/tests/fuzz/fuzz_$t" "${common_options[@]}" "$(max_len "$t")" \
        -max_total_time=$((minutes * 60)) -runs="${FUZZ_RUNS:--1}" -artifact_prefix="$findings/" \
        "$corpus" "$build/seeds/$t" 2>&1 | tee "$findings/last-run.log" | grep -v '^#\|^ *NEW_FUNC')
    echo "fuzz: $t: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$findings/last-run.log" | grep -o '[0-9]*$') executions;" \
        "findings kept in $findings: $(find "$findings" -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' | wc -l)"
}

case "${1:-}" in
    smoke)
        configure_and_build && make_seeds && smoke "${2:-2000}"
        ;;
    list)
        configure_and_build && targets
        ;;
    "" | -h | --help)
        sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
        ;;
    *)
        [ $# -eq 2 ] || { echo "usage: tools/fuzz.sh TARGET MINUTES | smoke [RUNS] | list"; exit 2; }
        # FUZZ_PREPARED=1: build and seeds are done (several runs at once).
        if [ "${FUZZ_PREPARED:-0}" != 1 ]; then configure_and_build && make_seeds || exit 1; fi
        at_length "$1" "$2"
        ;;
esac
