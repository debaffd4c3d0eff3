#!/bin/bash
# Sound files written by sox for the engine's file handler tests, each with
# the samples sox itself decodes from it (raw signed 32-bit little-endian,
# left-aligned like the engine's samples) in <name>.s32.
set -euo pipefail
out="$1/engine-io"
mkdir -p "$out"

# Two channels of different tones plus a little noise, so that channel order
# and every bit of the sample word matter.
signal=(synth 0.25 sine 440 sine 1234 gain -3 remix 1 2 synth 0.25 whitenoise mix gain -1)

make() {
    local name="$1"; shift
    sox -D -R -n -r 11025 -c 2 "$@" "$out/$name" "${signal[@]}" 2>/dev/null \
        || sox -D -R -n -r 11025 -c 2 "$@" "$out/$name" synth 0.25 sine 440 sine 1234
    sox -D -R "$out/$name" -t raw -e signed -b 32 -L "$out/$name.s32"
}

make wav8.wav -b 8 -e unsigned
make wav16.wav -b 16 -e signed
make wav24.wav -b 24 -e signed
make wav32.wav -b 32 -e signed
make wavpcm24.wav -t wavpcm -b 24 -e signed
make wavulaw.wav -e u-law
make wavalaw.wav -e a-law
make aiff8.aiff -b 8 -e signed
make aiff16.aiff -b 16 -e signed
make aiff24.aiff -b 24 -e signed
make aifc16.aifc -t aifc -b 16 -e signed
make ulaw-be.au -e u-law -B
make ulaw-le.au -e u-law -L
make alaw-be.au -e a-law -B
make alaw-le.au -e a-law -L
make lin16-be.au -b 16 -e signed -B
make lin16-le.au -b 16 -e signed -L
make lin8-be.au -b 8 -e signed -B
make ircam16.sf -t ircam -b 16 -e signed
