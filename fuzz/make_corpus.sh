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
declare -A modebyte=([V]='\000' [O]='\001' [H]='\002')
for mode in V O H; do
    for args in "--seed 1" "--seed 2 --complete" "--seed 3 --groups 1" "--seed 4 --groups 6 --complete"; do
        # shellcheck disable=SC2086
        "$qbxgen" --mode "$mode" $args -o "$tmp/file.da$mode"
        name=$mode-$(echo "$args" | tr -d ' -')
        { printf "${modebyte[$mode]}"; cat "$tmp/file.da$mode"; } >"$results/$name"
    done
done

# Values at and beyond the bounds, written over a generated file of each mode.
# patch FILE GROUP SLOT FIELD-OFFSET BYTES (BYTES as printf escapes)
patch() {
    local at=$((1 + ($2 * 16 + $3) * 3608 + $4))
    printf "$5" | dd of="$1" bs=1 seek="$at" conv=notrunc status=none
}
max='\377\377\377\177' min='\000\000\000\200' minus1='\377\377\377\377'
nan='\000\000\000\000\000\000\370\177' inf='\000\000\000\000\000\000\360\177'
head -c 404096 /dev/zero | tr '\0' '\377' >"$tmp/ff"
for mode in V O H; do
    edge=$results/$mode-edges
    cp "$results/$mode-seed2complete" "$edge"
    for g in 0 1; do
        patch "$edge" $g 0 3600 "$max"  # heat progress
        patch "$edge" $g 1 0 '\377'  # string lengths
        patch "$edge" $g 1 33 '\377'
        patch "$edge" $g 1 66 '\377'
        patch "$edge" $g 1 84 "$minus1"  # start number
        patch "$edge" $g 1 88 "$max$min$minus1"  # frequency
        patch "$edge" $g 1 108 "$max$min\143\000\000\000\144\000\000\000"  # transponder
        patch "$edge" $g 1 128 "$max$min$minus1"  # laps
        patch "$edge" $g 1 148 "$min$max$minus1"  # penalties
        patch "$edge" $g 1 168 "$minus1\377\377\000\000\000\001\000\000"  # place
        patch "$edge" $g 2 188 "$min$max$minus1"  # status
        patch "$edge" $g 2 232 "$nan$inf"  # ride time
        patch "$edge" $g 2 352 "$nan$inf"  # lap times
    done
    { printf "${modebyte[$mode]}"; cat "$tmp/ff"; } >"$results/$mode-all-ff"
done

# fuzz_config: every print size the viewer tells apart, and a few it does not.
for size in 0 255 1 -1; do
    "$qbxgen" --config --print-size "$size" -o "$config/print-size$size"
done
head -c 4000 "$config/print-size255" >"$config/short"
