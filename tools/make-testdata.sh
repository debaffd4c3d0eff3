#!/bin/bash
# Writes the test data that independent tools produce (sox) into $1.
# Each topic keeps its own generator in tools/testdata/*.sh, called with $1.
set -euo pipefail
out="$1"
mkdir -p "$out"
for gen in "$(dirname "$0")"/testdata/*.sh; do
    [ -e "$gen" ] || continue
    bash "$gen" "$out"
done
