#!/bin/bash
# The installed studio's first start, tried as a new user would, inside the
# test run's Wine set-up (tools/wine-env.sh): the studio opens the demo mix
# from the installation, shows no message box at start-up (scratch
# settings and sounds, SWEV presets), the Enter key plays the mix, and the
# sound that reaches ALSA is not silent. Keeps a screenshot and the sound.
#
#   studio-trial.sh <build folder> <studio_trial.exe> <bits> [listen]
# Without "listen" the sound is kept but not judged.
set -uo pipefail
build="$1" trial="$2" bits="$3" listen="${4:-}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/wine-env.sh"
artefacts="$build/tests/content/artefacts"
mkdir -p "$artefacts"
capture="$artefacts/demo-mix.raw"
shot="$artefacts/demo-mix.png"
rm -f "$capture" "$shot"
windows() { printf 'Z:%s' "$1" | tr / '\\'; }

# The sound goes to a file for this program only (the test runs alone).
saved="$(mktemp)"
cp "$HOME/.asoundrc" "$saved" 2>/dev/null || true
trap 'cp "$saved" "$HOME/.asoundrc"; rm -f "$saved"' EXIT
wine_env_sound "$capture"

loader="$(wine_loader_for "$bits")"
# The installation names its folder in the product key, as the installer does;
# a test run before this one may have left another there.
"$loader" reg add 'HKLM\Software\Korvel Technologies, Inc.\Korvel Velmaro (Free Version)\Path' /ve \
    /d "$(windows "$build/studio")" /f </dev/null >/dev/null 2>&1 || true
"$loader" reg add 'HKCU\Software\Wine\AppDefaults\VelmaroLimited.exe\Direct3D' /v renderer /d gdi /f \
    </dev/null >/dev/null 2>&1 || true
"$loader" "$trial" "$(windows "$build/studio/Velmaro/VelmaroLimited.exe")" \
    "$(windows "$build/studio/Mixes/Demo Mix.mix")" 15 12 </dev/null &
pid=$!
sleep 22
xwd -root -silent | convert xwd:- "$shot" && echo "studio-trial: screenshot in $shot"
wait "$pid"
status=$?
[ "$status" = 0 ] || { echo "studio-trial: the trial failed ($status)"; exit 1; }
[ "$listen" = listen ] || exit 0

# Raw 16-bit samples as the studio's output wrote them.
python3 - "$capture" <<'PY' || exit 1
import array, math, sys
data = array.array('h')
with open(sys.argv[1], 'rb') as f:
    raw = f.read()
data.frombytes(raw[: len(raw) // 2 * 2])
if len(data) < 44100:
    sys.exit("studio-trial: less than half a second of sound reached ALSA (%d samples)" % len(data))
rms = math.sqrt(sum(x * x for x in data) / len(data))
peak = max(abs(x) for x in data)
print("studio-trial: %d samples of sound, rms %.0f, peak %d" % (len(data), rms, peak))
if peak < 2000 or rms < 100:
    sys.exit("studio-trial: the demo mix played silence")
PY
