#!/bin/bash
# Installs what is missing, builds the 32-bit studio and starts it under Wine.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/tools/wine-env.sh"
bash "$root/tools/setup.sh" || exit 1
cmake -S "$root" -B "$root/build/win32" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw32.cmake" >/dev/null &&
    cmake --build "$root/build/win32" -j "$(nproc)" || exit 1
studio="$root/build/win32/app/VelmaroLimited.exe"
if [ ! -f "$studio" ]; then
    echo "run: the studio program is not built yet (its application shell is still to come); the libraries built."
    exit 1
fi
if ! can_run_32bit; then
    echo "run: this kernel cannot execute 32-bit programs, so Wine cannot start the 32-bit studio here."
    exit 1
fi
wine_env_start "$root/build/win32"
trap wine_env_stop EXIT
wine "$studio" "$@"
