# Sourced by the scripts that run Windows programs: a private Wine prefix,
# one wineserver for the whole run, an X display and a private ALSA set-up.
#
#   VELMARO_SOUND=null        (default) ALSA's default PCM discards the sound
#   VELMARO_SOUND=FILE.raw    ALSA's default PCM writes raw samples to FILE.raw

wine_env_start() {
    local build="$1"
    export WINEPREFIX="$build/wineprefix"
    export WINEDEBUG="${WINEDEBUG:--all}"
    # wmvcore: our own Windows Media runtime (beside the programs) before Wine's.
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;wmvcore=n,b}"
    export HOME="$build/winehome"
    mkdir -p "$HOME"
    wine_env_sound "${VELMARO_SOUND:-null}"
    if [ -z "${DISPLAY:-}" ] || [ -n "${VELMARO_OWN_DISPLAY:-}" ]; then
        local n=$((100 + RANDOM % 400))
        while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        VELMARO_XVFB_PID=$!
        export DISPLAY=":$n"
        for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine: creating the prefix in $WINEPREFIX"
        "$(wine_loader_for 64)" wineboot -i >/dev/null 2>&1 || true
    fi
    wineserver -p >/dev/null 2>&1 || true
    # The studio's LCD texts ask for Verdana, which these machines lack:
    # the prefix maps it to an installed sans face.
    if ! grep -q '"Verdana"=' "$WINEPREFIX/user.reg" 2>/dev/null; then
        "$(wine_loader_for 64)" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Verdana /d 'DejaVu Sans' /f \
            </dev/null >/dev/null 2>&1 || true
    fi
    # The whole-renderer tests draw hundreds of sprites onto DirectDraw's
    # screen surface; through Wine's OpenGL path (software GL under Xvfb)
    # each room took seconds, through its GDI path milliseconds.
    if ! grep -q 'AppDefaults\\\\songui_tests.exe\\\\Direct3D' "$WINEPREFIX/user.reg" 2>/dev/null; then
        "$(wine_loader_for 64)" reg add 'HKCU\Software\Wine\AppDefaults\songui_tests.exe\Direct3D' /v renderer /d gdi /f \
            </dev/null >/dev/null 2>&1 || true
    fi
    # Start Wine's background services now: started from inside a test they
    # would keep CTest's output pipe open after the program ends.
    "$(wine_loader_for 64)" wineboot </dev/null >/dev/null 2>&1 || true
}

# Points ALSA's default PCM at the null device or at a raw capture file.
wine_env_sound() {
    if [ "$1" = null ]; then
        echo 'pcm.!default { type null }' > "$HOME/.asoundrc"
    else
        printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$1" > "$HOME/.asoundrc"
    fi
}

wine_env_stop() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "${VELMARO_XVFB_PID:-}" ]; then kill "$VELMARO_XVFB_PID" 2>/dev/null || true; fi
}

# True when this kernel can execute 32-bit x86 code (some VMs cannot).
can_run_32bit() {
    [ -x /lib/ld-linux.so.2 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

# The Wine loader for a PE image of the given bitness.
wine_loader_for() {
    if [ "$1" = 64 ] && [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else echo wine; fi
}
