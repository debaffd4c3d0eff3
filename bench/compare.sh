#!/bin/bash
# Times the engine against the tools a user would pick instead, on the same
# jobs over a 60-second stereo 44.1 kHz 16-bit file made with sox. Prints the
# median wall time of each command and the ratio tool time / engine time
# (above 1: the engine is faster), then the same ratio of the median CPU
# times (user + system), which a machine busy with other work disturbs less.
#   bench/compare.sh [runs]     (default 3 runs per command)
# VELMARO_DSP=path/to/velmaro-dsp times that program instead of building one.
# VELMARO_COUNT=1 adds the ratio of the instructions each command executes
# (counted once under valgrind), which other work on the machine does not
# disturb at all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
runs="${1:-3}"

if [ -n "${VELMARO_DSP:-}" ]; then
    dsp="$VELMARO_DSP"
else
    mkdir -p "$build"
    cmake -S "$root" -B "$build" -G Ninja -DVELMARO_SANITIZE=OFF -DVELMARO_BUILD_TESTS=OFF \
          -DCMAKE_BUILD_TYPE=Release > "$build.log" 2>&1 || { cat "$build.log"; exit 1; }
    cmake --build "$build" -j4 --target velmaro-dsp >> "$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
    dsp="$build/bench/engine/velmaro-dsp"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in="$work/in.wav"
# Left: a swept tone with a second partial; right: pink noise under a chord.
sox -n -r 44100 -b 16 -c 2 "$in" synth 60 sine 110-1760 sine 330 pinknoise \
    remix 1,2v0.5 3v0.3,2v0.6 gain -3

# "wall cpu": the median wall and the median CPU seconds of a command over
# $runs runs.
median() {
    local walls=() cpus=() times="$work/times"
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f '%e %U %S' -o "$times" "$@" > /dev/null 2>&1 || { echo "command failed: $*" >&2; return 1; }
        read -r wall user system < "$times"
        walls+=("$wall")
        cpus+=("$(echo "$user + $system" | bc -l)")
    done
    local pick='{a[NR] = $1} END {printf "%.3f", a[int((NR + 1) / 2)]}'
    printf '%s %s' "$(printf '%s\n' "${walls[@]}" | sort -g | awk "$pick")" \
                   "$(printf '%s\n' "${cpus[@]}" | sort -g | awk "$pick")"
}

# The instructions a command executes, or 0 without VELMARO_COUNT.
instructions() {
    [ -n "${VELMARO_COUNT:-}" ] || { echo 0; return; }
    valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null "$@" 2>&1 > /dev/null |
        awk '/I *refs/ {gsub(",", "", $NF); print $NF}'
}

# "wall cpu instructions" of a command.
measure() { printf '%s %s' "$(median "$@")" "$(instructions "$@")"; }

ratio() { echo "$1 / ($2 + 0.0005)" | bc -l; }  # a CPU time may read 0

row() {  # job, engine "wall cpu instructions", tool name, tool "wall cpu instructions"
    local e=($2) t=($4)
    printf '%-34s %8.3f s   %-28s %8.3f s   %6.2fx   %6.2fx' "$1" "${e[0]}" "$3" "${t[0]}" \
           "$(ratio "${t[0]}" "${e[0]}")" "$(ratio "${t[1]}" "${e[1]}")"
    if [ -n "${VELMARO_COUNT:-}" ]; then printf '   %6.2fx' "$(ratio "${t[2]}" "${e[2]}")"; fi
    printf '\n'
}

printf '%-34s %10s   %-28s %10s   %7s   %7s' "job (engine)" "engine" "tool" "tool" "wall" "cpu"
if [ -n "${VELMARO_COUNT:-}" ]; then printf '   %7s' "instr"; fi
printf '\n'

t=$(measure "$dsp" resample "$in" "$work/e48.wav" 48000)
row "resample 44.1 -> 48 kHz" "$t" "sox rate 48000" "$(measure sox "$in" "$work/s48.wav" rate 48000)"

t=$(measure "$dsp" stretch "$in" "$work/estr.wav" 0.8)
row "tempo x1.25 (SOLA, correlation)" "$t" "sox tempo 1.25" "$(measure sox "$in" "$work/sstr.wav" tempo 1.25)"
row "tempo x1.25 (SOLA, correlation)" "$t" "soundstretch -tempo=25" \
    "$(measure soundstretch "$in" "$work/tstr.wav" -tempo=25)"
t=$(measure "$dsp" stretch "$in" "$work/estrp.wav" 0.8 peak)
row "tempo x1.25 (SOLA, peak)" "$t" "soundstretch -tempo=25" \
    "$(measure soundstretch "$in" "$work/tstr.wav" -tempo=25)"

t=$(measure "$dsp" pitch "$in" "$work/epit.wav" 3 1024 1)
t2=$(measure "$dsp" pitch "$in" "$work/epit2.wav" 3 1024 2)
ts=$(measure sox "$in" "$work/spit.wav" pitch 300)
tr=$(measure rubberband -p 3 "$in" "$work/rpit.wav")
row "pitch +3 st (vocoder, 1 thread)" "$t" "sox pitch 300" "$ts"
row "pitch +3 st (vocoder, 1 thread)" "$t" "rubberband -p 3" "$tr"
row "pitch +3 st (vocoder, 2 threads)" "$t2" "sox pitch 300" "$ts"
row "pitch +3 st (vocoder, 2 threads)" "$t2" "rubberband -p 3" "$tr"

# The vocoder's time stretch at the offline effect's default quality (FFT
# 1024): the output lasts 1.25 times as long, as with sox tempo 0.8.
t=$(measure "$dsp" vstretch "$in" "$work/evs.wav" 1.25)
row "stretch x1.25 (vocoder, 1 thread)" "$t" "sox tempo 0.8" "$(measure sox "$in" "$work/svs.wav" tempo 0.8)"

# The offline effects at their defaults (tempo 120: a 1/16 delay is 0.125 s).
for design in lowpass bandpass highpass; do
    t=$(measure "$dsp" "$design" "$in" "$work/e$design.wav" 1000)
    width=(); [ "$design" = bandpass ] && width=(1q)  # sox needs a width here
    row "$design 1 kHz" "$t" "sox $design 1000 ${width[*]:-}" \
        "$(measure sox "$in" "$work/s$design.wav" "$design" 1000 "${width[@]}")"
done
t=$(measure "$dsp" flange "$in" "$work/efl.wav")
row "flange" "$t" "sox flanger" "$(measure sox "$in" "$work/sfl.wav" flanger)"
t=$(measure "$dsp" reverb "$in" "$work/erv.wav")
row "reverb (6 s tail)" "$t" "sox reverb" "$(measure sox "$in" "$work/srv.wav" reverb)"
# Above 0.5: the echo is within twice the time of a plain feedback loop over
# the same read, tail and write.
t=$(measure "$dsp" echo "$in" "$work/eec.wav" 0.125 0.5 0.5)
row "delay 1/16, feedback 0.5" "$t" "plain feedback loop" \
    "$(measure "$dsp" echo-plain "$in" "$work/pec.wav" 0.125 0.5 0.5)"

t=$(measure "$dsp" convert "$in" "$work/e.aiff")
row "WAV -> AIFF" "$t" "sox in.wav out.aiff" "$(measure sox "$in" "$work/s.aiff")"
sox "$in" "$work/in.aiff"
t=$(measure "$dsp" convert "$work/in.aiff" "$work/e.wav")
row "AIFF -> WAV" "$t" "sox in.aiff out.wav" "$(measure sox "$work/in.aiff" "$work/s.wav")"
