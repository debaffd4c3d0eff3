#!/bin/bash
# CTest's emulator for the Windows builds: runs one program under Wine with
# the environment tools/wine-env.sh set up (or a default one).
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/wine-env.sh"
exe="$1"; shift
export WINEDEBUG="${WINEDEBUG:--all}"
if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX="$(cd "$(dirname "$exe")" && pwd)/wineprefix"
fi
# PE machine field: 0x8664 for x86-64, 0x14c for i386.
off=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
machine=$(od -An -tx2 -j$((off + 4)) -N2 "$exe" | tr -d ' ')
if [ "$machine" = 8664 ]; then loader=$(wine_loader_for 64); else loader=$(wine_loader_for 32); fi
exec "$loader" "$exe" "$@"
