#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets with qbxgen.
# usage: fuzz/make_corpus.sh QBXGEN OUTDIR   (fills OUTDIR/fuzz_results and OUTDIR/fuzz_config)
set -euo pipefail
qbxgen=$1
out=$2
results=$out/fuzz_results
config=$out/fuzz_config
mkdir -p "$results" "$config"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# fuzz_results: one byte choosing the work mode (V = 0, O = 1, H = 2), then the file.
modebyte=(V '\000' O '\001' H '\002')
for ((i = 0; i < ${#modebyte[@]}; i += 2)); do
    mode=${modebyte[i]}
    for args in "--seed 1" "--seed 2 --complete" "--seed 3 --groups 1" "--seed 4 --groups 6 --complete"; do
        # shellcheck disable=SC2086
        "$qbxgen" --mode "$mode" $args -o "$tmp/file.da$mode"
        name=$mode-$(echo "$args" | tr -d ' -')
        { printf "${modebyte[i + 1]}"; cat "$tmp/file.da$mode"; } >"$results/$name"
    done
done

# fuzz_config: every print size the viewer tells apart, and a few it does not.
for size in 0 255 1 -1; do
    "$qbxgen" --config --print-size "$size" -o "$config/print-size$size"
done
head -c 4000 "$config/print-size255" >"$config/short"
