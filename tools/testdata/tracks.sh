#!/bin/bash
# Sound files written by sox for the track model's tests: samples loaded
# from WAV files and tracks built from them.
set -euo pipefail
out="$1/tracks"
mkdir -p "$out"

tone() {
    local name="$1" seconds="$2"; shift 2
    sox -D -R -n "$@" "$out/$name" synth "$seconds" sine 440 gain -6
}

tone mono44k.wav 0.5 -r 44100 -c 1 -b 16 -e signed
tone mono48k.wav 0.5 -r 48000 -c 1 -b 16 -e signed
tone stereo22k8.wav 0.5 -r 22050 -c 2 -b 8 -e unsigned
tone four-seconds.wav 4 -r 44100 -c 1 -b 16 -e signed
tone stereo44k.wav 1 -r 44100 -c 2 -b 16 -e signed
tone short3s.wav 3.3 -r 44100 -c 1 -b 16 -e signed
tone tone1s.aiff 1 -r 44100 -c 1 -b 16 -e signed
