#!/bin/bash
# Runs a Windows test program under Wine on an Xvfb screen of its own at
# 16 bits per pixel (tools/wine-env.sh's display is 24-bit). Uses the Wine
# prefix and wineserver that wine_env_start set up.
set -u
program="$1"; shift
n=$((500 + RANDOM % 400))
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x16 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
loader=wine
[ -x /usr/lib/wine/wine64 ] && loader=/usr/lib/wine/wine64
DISPLAY=":$n" "$loader" "$program" --gtest_filter='GraphicDDTest.*' "$@"
