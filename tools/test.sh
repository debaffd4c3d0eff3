#!/bin/bash
# Installs what is missing, builds every configuration and runs every test:
#   build/host   native Linux build of the platform-free code, ASan + UBSan
#   build/win32  the 32-bit Windows deliverables and tests (MinGW-w64)
#   build/win64  the same tests for wine64, used only where this kernel
#                cannot run 32-bit code
#   build/fuzz   the parsers' libFuzzer programs (clang++), smoke-run only
#   build/heap   the fuzz findings replayed, ASan + UBSan,
#                with every pool block a heap allocation of its own
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/tools/wine-env.sh"
bash "$root/tools/setup.sh" || exit 1
jobs=$(nproc)
status=0

# Configures build/<dir> and builds the targets named (every target when
# the list is empty).
configure_and_build() {  # <dir> "<targets>" [cmake args...]
    local dir="$1" targets="$2"; shift 2
    cmake -S "$root" -B "$root/build/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
        cmake --build "$root/build/$dir" -j "$jobs" ${targets:+--target $targets}
}

run_ctest() {  # <dir>
    (cd "$root/build/$1" && ctest --output-on-failure -j "$jobs") || status=1
}

configure_and_build host "" || exit 1
# The mixer's and the scratch controller's two-thread stress tests under
# ThreadSanitizer: those programs only.
configure_and_build tsan "mixer_stress_tests mixer_scratch_stress_tests" -DVELMARO_SANITIZE=OFF -DVELMARO_TSAN=ON ||
    exit 1
if can_run_32bit; then
    configure_and_build win32 "" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw32.cmake" -DVELMARO_BUILD_TESTS=ON || exit 1
    windir=win32
else
    # The 32-bit deliverables and libraries are still built; their tests
    # run as 64-bit programs under wine64.
    echo "test: this kernel cannot run 32-bit code; running the Windows tests as 64-bit programs under wine64"
    configure_and_build win32 "" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw32.cmake" -DVELMARO_BUILD_TESTS=OFF || exit 1
    configure_and_build win64 "" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" || exit 1
    windir=win64
fi

run_ctest host
# The fuzz findings again where AddressSanitizer sees inside the pools.
if configure_and_build heap fuzz_reproducer_tests -DVELMARO_POOL_HEAP_BLOCKS=ON; then
    (cd "$root/build/heap" && ctest --output-on-failure -R "^fuzz_reproducer_tests$") || status=1
else
    status=1
fi
# Every parser's fuzzer for a thousand inputs from its seeds (build/fuzz).
FUZZ_JOBS=$jobs bash "$root/tools/fuzz.sh" smoke 1000 || status=1
(cd "$root/build/tsan" && ctest --output-on-failure -R '^mixer_(scratch_)?stress_tests$') || status=1
wine_env_start "$root/build/$windir"
trap wine_env_stop EXIT
run_ctest "$windir"
exit $status
