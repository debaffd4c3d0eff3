#!/bin/bash
# Installs what is missing, builds the studio and starts it under Wine from
# its laid-out installation (build/<folder>/studio/Velmaro), with
# KorvelShell.dll registered, on the user's display and sound device; a
# private Xvfb display or ALSA's null device only when there is none.
#
#   bash tools/run.sh           the 32-bit studio; where this kernel cannot run
#                               32-bit code, the 64-bit build instead (it says so)
#   bash tools/run.sh --win64   the 64-bit build
#   VELMARO_RUN_SCREENSHOT=FILE.png [VELMARO_RUN_SECONDS=N]
#                               a trial: after N seconds (default 20) takes a
#                               screenshot of the display and closes the studio
# Other arguments go to the studio (its command line: a quoted mix or track);
# without one it opens the demo mix.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/tools/wine-env.sh"
bash "$root/tools/setup.sh" || exit 1

bits=32
if [ "${1:-}" = --win64 ]; then
    bits=64
    shift
elif ! can_run_32bit; then
    echo "run: this kernel cannot execute 32-bit programs, so Wine cannot start the 32-bit studio here;"
    echo "run: building and starting the 64-bit build of the same studio instead."
    bits=64
fi
build="$root/build/win$bits"
# The 32-bit folder holds the deliverables only; the 64-bit one keeps its tests.
options=()
[ "$bits" = 32 ] && options+=(-DVELMARO_BUILD_TESTS=OFF)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw$bits.cmake" "${options[@]}" >/dev/null &&
    cmake --build "$build" -j "${VELMARO_JOBS:-$(nproc)}" --target studio_install || exit 1
program="$build/studio/Velmaro"
studio="$program/VelmaroLimited.exe"
# A start without a document named opens the demo mix (tools/content).
demo="$build/studio/Mixes/Demo Mix.mix"
if [ $# -eq 0 ] && [ -f "$demo" ]; then
    set -- "Z:$(printf '%s' "$demo" | tr / '\\')"
fi

had_display="${DISPLAY:-}"
wine_env_start "$build"
trap wine_env_stop EXIT
# The user's own sound device when there is one; ALSA's null device otherwise.
if [ -n "$(ls /dev/snd/pcm* 2>/dev/null)" ] && [ -z "${VELMARO_SOUND:-}" ]; then
    rm -f "$HOME/.asoundrc"
else
    echo "run: no sound device: the studio plays into ALSA's null device."
fi
[ -z "$had_display" ] && echo "run: no display: the studio runs on a private Xvfb display ($DISPLAY)."
loader="$(wine_loader_for $bits)"
# The library's Windows path on Wine's Z: drive (winepath needs the 32-bit loader).
"$loader" regsvr32 /s "Z:$(printf '%s' "$program/KorvelShell.dll" | tr / '\\')" </dev/null >/dev/null 2>&1 ||
    echo "run: KorvelShell.dll could not be registered: the Windows key stays unlocked."
# Wine's GDI drawing path: its OpenGL path is slow without a graphics card.
"$loader" reg add 'HKCU\Software\Wine\AppDefaults\VelmaroLimited.exe\Direct3D' /v renderer /d gdi /f \
    </dev/null >/dev/null 2>&1 || true

# The installation's record of the studio's path: the upload wizard's path
# is taken from it, whatever the current folder.
"$loader" reg add 'HKLM\Software\Korvel Technologies, Inc.\Korvel Velmaro (Free Version)\5.0' /v AppVersion \
    /d "Z:$(printf '%s' "$studio" | tr / '\\')" /f </dev/null >/dev/null 2>&1 || true

cd "$program" || exit 1
if [ -z "${VELMARO_RUN_SCREENSHOT:-}" ]; then
    "$loader" "$studio" "$@"
    exit $?
fi
"$loader" "$studio" "$@" &
pid=$!
sleep "${VELMARO_RUN_SECONDS:-20}"
xwd -root -silent | convert xwd:- "$VELMARO_RUN_SCREENSHOT" && echo "run: screenshot in $VELMARO_RUN_SCREENSHOT"
# WM_CLOSE to the studio's window, as its quit button does.
"$loader" cmd /c "taskkill /im VelmaroLimited.exe" </dev/null >/dev/null 2>&1
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
status=$?
echo "run: the studio ended with status $status."
exit "$status"
