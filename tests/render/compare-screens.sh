#!/bin/bash
# Compares the renderer's screenshots of the rooms named after the two
# folders (artefacts of songui_tests, <room>-<screen>.bmp) with the reference
# pictures kept in the tree (<room>-<screen>.png). A picture passes when fewer than 1% of its
# pixels differ by more than 6% (text may be drawn with another font face).
# VELMARO_UPDATE_REFERENCE=1 makes the current screenshots the reference
# (for an intended change of what a room shows).
set -u
artefacts="$1"; reference="$2"; shift 2
limit=$((640 * 480 / 100))
status=0
for screen in 24bit 16bit; do
    for room in "$@"; do
        name="$room-$screen"
        shot="$artefacts/$name.bmp"
        [ -e "$shot" ] || { echo "$name: no screenshot in $artefacts"; status=1; continue; }
        ref="$reference/$name.png"
        if [ "${VELMARO_UPDATE_REFERENCE:-}" = 1 ]; then
            convert "$shot" -define png:exclude-chunks=date,time "$ref" && echo "updated $ref"
            continue
        fi
        if [ ! -e "$ref" ]; then
            echo "$name: no reference picture $ref"
            status=1
            continue
        fi
        diff=$(compare -metric AE -fuzz 6% "$ref" "$shot" null: 2>&1 >/dev/null)
        diff=${diff%% *}
        if ! [[ "$diff" =~ ^[0-9]+$ ]] || [ "$diff" -ge "$limit" ]; then
            echo "$name: $diff pixels differ from the reference (limit $limit)"
            status=1
        else
            echo "$name: $diff pixels differ"
        fi
    done
done
exit $status
