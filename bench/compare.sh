#!/bin/bash
# Times the engine against the tools a user would pick instead, on the same
# jobs over a 60-second stereo 44.1 kHz 16-bit file made with sox. Prints the
# median wall time of each command and the ratio tool time / engine time
# (above 1: the engine is faster), then the same ratio of the median CPU
# times (user + system), which a machine busy with other work disturbs less.
# The two commands of a row run in turn, run by run, each timed to the
# microsecond.
#   bench/compare.sh [runs]     (default 3 runs per command)
# VELMARO_DSP=path/to/velmaro-dsp times that program instead of building one.
# VELMARO_COUNT=1 adds the ratio of the instructions each command executes
# (counted once under valgrind), which other work on the machine does not
# disturb at all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
runs="${1:-3}"

mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DVELMARO_SANITIZE=OFF -DVELMARO_BUILD_TESTS=OFF \
      -DCMAKE_BUILD_TYPE=Release > "$build.log" 2>&1 || { cat "$build.log"; exit 1; }
targets=(velmaro-time)
[ -n "${VELMARO_DSP:-}" ] || targets+=(velmaro-dsp)
cmake --build "$build" -j4 --target "${targets[@]}" >> "$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
dsp="${VELMARO_DSP:-$build/bench/engine/velmaro-dsp}"
# Times to the microsecond; /usr/bin/time's hundredths would round the
# short jobs' times away.
timer="$build/bench/engine/velmaro-time"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in="$work/in.wav"
# Left: a swept tone with a second partial; right: pink noise under a chord.
sox -n -r 44100 -b 16 -c 2 "$in" synth 60 sine 110-1760 sine 330 pinknoise \
    remix 1,2v0.5 3v0.3,2v0.6 gain -3

# The median of the numbers given.
pick() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {printf "%.4f", a[int((NR + 1) / 2)]}'; }

# Splits "engine command... :: tool command..." into the arrays engine and tool.
split() {
    engine=() tool=()
    local seen=0 a
    for a in "$@"; do
        if [ "$a" = "::" ]; then seen=1; elif ((seen)); then tool+=("$a"); else engine+=("$a"); fi
    done
}

# "engine-wall engine-cpu tool-wall tool-cpu": the median wall and CPU
# seconds of both commands over $runs runs taken in turn, so that a change in
# the load of a busy machine falls on both alike.
alternate() {
    split "$@"
    local ew=() ec=() tw=() tc=() times="$work/times" wall cpu
    for ((i = 0; i < runs; i++)); do
        "$timer" "$times" "${engine[@]}" > /dev/null 2>&1 || { echo "command failed: ${engine[*]}" >&2; return 1; }
        read -r wall cpu < "$times"
        ew+=("$wall")
        ec+=("$cpu")
        "$timer" "$times" "${tool[@]}" > /dev/null 2>&1 || { echo "command failed: ${tool[*]}" >&2; return 1; }
        read -r wall cpu < "$times"
        tw+=("$wall")
        tc+=("$cpu")
    done
    printf '%s %s %s %s' "$(pick "${ew[@]}")" "$(pick "${ec[@]}")" "$(pick "${tw[@]}")" "$(pick "${tc[@]}")"
}

# The instructions a command executes, or 0 without VELMARO_COUNT.
instructions() {
    [ -n "${VELMARO_COUNT:-}" ] || { echo 0; return; }
    valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null "$@" 2>&1 > /dev/null |
        awk '/I *refs/ {gsub(",", "", $NF); print $NF}'
}

ratio() { echo "$1 / ($2 + 0.000001)" | bc -l; }  # a time may read 0

# One row: the job, the tool's name, then "engine command... :: tool command...".
compare() {
    local job="$1" name="$2"
    shift 2
    local m
    m=($(alternate "$@"))
    split "$@"
    local ei ti
    ei=$(instructions "${engine[@]}")
    ti=$(instructions "${tool[@]}")
    printf '%-34s %8.3f s   %-28s %8.3f s   %6.2fx   %6.2fx' "$job" "${m[0]}" "$name" "${m[2]}" \
           "$(ratio "${m[2]}" "${m[0]}")" "$(ratio "${m[3]}" "${m[1]}")"
    if [ -n "${VELMARO_COUNT:-}" ]; then printf '   %6.2fx' "$(ratio "$ti" "$ei")"; fi
    printf '\n'
}

printf '%-34s %10s   %-28s %10s   %7s   %7s' "job (engine)" "engine" "tool" "tool" "wall" "cpu"
if [ -n "${VELMARO_COUNT:-}" ]; then printf '   %7s' "instr"; fi
printf '\n'

compare "resample 44.1 -> 48 kHz" "sox rate 48000" \
    "$dsp" resample "$in" "$work/e48.wav" 48000 :: sox "$in" "$work/s48.wav" rate 48000

compare "tempo x1.25 (SOLA, correlation)" "sox tempo 1.25" \
    "$dsp" stretch "$in" "$work/estr.wav" 0.8 :: sox "$in" "$work/sstr.wav" tempo 1.25
compare "tempo x1.25 (SOLA, correlation)" "soundstretch -tempo=25" \
    "$dsp" stretch "$in" "$work/estr.wav" 0.8 :: soundstretch "$in" "$work/tstr.wav" -tempo=25
compare "tempo x1.25 (SOLA, peak)" "soundstretch -tempo=25" \
    "$dsp" stretch "$in" "$work/estrp.wav" 0.8 peak :: soundstretch "$in" "$work/tstr.wav" -tempo=25

for threads in 1 2; do
    [ "$threads" = 1 ] && label="1 thread" || label="$threads threads"
    compare "pitch +3 st (vocoder, $label)" "sox pitch 300" \
        "$dsp" pitch "$in" "$work/epit.wav" 3 1024 "$threads" :: sox "$in" "$work/spit.wav" pitch 300
    compare "pitch +3 st (vocoder, $label)" "rubberband -p 3" \
        "$dsp" pitch "$in" "$work/epit.wav" 3 1024 "$threads" :: rubberband -p 3 "$in" "$work/rpit.wav"
done

# The vocoder's time stretch at the offline effect's default quality (FFT
# 1024): the output lasts 1.25 times as long, as with sox tempo 0.8.
compare "stretch x1.25 (vocoder, 1 thread)" "sox tempo 0.8" \
    "$dsp" vstretch "$in" "$work/evs.wav" 1.25 :: sox "$in" "$work/svs.wav" tempo 0.8

# The offline effects at their defaults (tempo 120: a 1/16 delay is 0.125 s).
for design in lowpass bandpass highpass; do
    width=(); [ "$design" = bandpass ] && width=(1q)  # sox needs a width here
    compare "$design 1 kHz" "sox $design 1000 ${width[*]:-}" \
        "$dsp" "$design" "$in" "$work/e$design.wav" 1000 :: sox "$in" "$work/s$design.wav" "$design" 1000 "${width[@]}"
done
compare "flange" "sox flanger" "$dsp" flange "$in" "$work/efl.wav" :: sox "$in" "$work/sfl.wav" flanger
compare "reverb (6 s tail)" "sox reverb" "$dsp" reverb "$in" "$work/erv.wav" :: sox "$in" "$work/srv.wav" reverb
# Above 0.5: the echo is within twice the time of a plain feedback loop over
# the same read, tail and write.
compare "delay 1/16, feedback 0.5" "plain feedback loop" \
    "$dsp" echo "$in" "$work/eec.wav" 0.125 0.5 0.5 :: "$dsp" echo-plain "$in" "$work/pec.wav" 0.125 0.5 0.5

compare "WAV -> AIFF" "sox in.wav out.aiff" "$dsp" convert "$in" "$work/e.aiff" :: sox "$in" "$work/s.aiff"
sox "$in" "$work/in.aiff"
compare "AIFF -> WAV" "sox in.aiff out.wav" "$dsp" convert "$work/in.aiff" "$work/e.wav" :: sox "$work/in.aiff" "$work/s.wav"
