#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets with qbxgen.
# usage: fuzz/make_corpus.sh QBXGEN OUTDIR   (fills OUTDIR/<target> for every target)
#
# fuzz_load and fuzz_everything read a work-mode byte, then the file; fuzz_rank, fuzz_views
# and fuzz_reports a work-mode byte, the bytes that choose the view or report, then a base
# class and patches over it (fuzz/fuzzinput.h). The seeds are generated classes and the
# damaged files the loader's tests use: the same values at the same offsets, written over
# the same generated class, whole files for the first and patches for the others.
set -euo pipefail
qbxgen=$1
out=$2
base=$out/base
mkdir -p "$base" "$out/fuzz_load" "$out/fuzz_rank" "$out/fuzz_everything" "$out/fuzz_views" \
    "$out/fuzz_reports" "$out/fuzz_web" "$out/fuzz_stats" "$out/fuzz_config" "$out/fuzz_reload"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/patches"

declare -A modebyte=([V]='\000' [O]='\001' [H]='\002')
recordSize=3608
fileSize=404096

# The 32-bit little-endian bytes of a number, as printf escapes.
le32() {
    local v=$(($1 & 0xFFFFFFFF))
    printf '\\%03o\\%03o\\%03o\\%03o' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255))
}
# The bytes of a text as printf escapes.
esc() {
    local i c out=
    for ((i = 0; i < ${#1}; i++)); do
        printf -v c '\\%03o' "'${1:i:1}"
        out+=$c
    done
    printf '%s' "$out"
}
# The same escapes `count` times.
times() {
    local i s=
    for ((i = 0; i < $2; i++)); do s+=$1; done
    printf '%s' "$s"
}
# patch FILE RECORD FIELD-OFFSET BYTES (BYTES as printf escapes, four characters a byte);
# FILE starts with its mode byte. The same patch goes to $tmp/patches/NAME in the patch form
# of fuzzinput.h, in pieces of at most 255 bytes.
patch() {
    local at=$((1 + $2 * recordSize + $3)) bytes=$4 offset=$3 piece head
    printf "$bytes" | dd of="$1" bs=1 seek="$at" conv=notrunc status=none
    while [ -n "$bytes" ]; do
        piece=${bytes:0:1020}
        bytes=${bytes:1020}
        printf -v head '\\%03o\\%03o\\%03o\\%03o' "$2" $((offset & 255)) $((offset >> 8)) \
            $((${#piece} / 4))
        printf "$head$piece" >>"$tmp/patches/${1##*/}"
        offset=$((offset + ${#piece} / 4))
    done
}

# Generated classes of every mode.
for mode in V O H; do
    for args in "--seed 1" "--seed 2 --complete" "--seed 3 --groups 1" "--seed 4 --groups 6 --complete"; do
        # shellcheck disable=SC2086
        "$qbxgen" --mode "$mode" $args -o "$tmp/file.da$mode"
        name=$mode-$(echo "$args" | tr -d ' -')
        { printf "${modebyte[$mode]}"; cat "$tmp/file.da$mode"; } >"$base/$name"
    done
done

# The damaged files: over a complete class of three qualifying groups, group 1's header is
# record 16 and its first competitor record 17.
header=16 first=17
i32min=-2147483648 i32max=2147483647
declare -A doubles=(
    [nan]='\000\000\000\000\000\000\370\177' [inf]='\000\000\000\000\000\000\360\177'
    [-inf]='\000\000\000\000\000\000\360\377' [negative]='\000\000\000\000\000\000\320\277'
    [1e308]='\240\310\353\205\363\314\341\177' [-1e308]='\240\310\353\205\363\314\341\377'
    [denormal]='\001\000\000\000\000\000\000\000'
)
for mode in V O H; do
    "$qbxgen" --mode "$mode" --seed 2026 --groups 3 --complete -o "$tmp/file.da$mode"
    sample=$tmp/sample$mode
    { printf "${modebyte[$mode]}"; cat "$tmp/file.da$mode"; } >"$sample"
    d=$base/$mode-damaged
    new() {
        cp "$sample" "$d-$1"
        : >"$tmp/patches/${d##*/}-$1"
        echo "$d-$1"
    }

    head -c 1 "$sample" >"$d-empty"
    head -c 2 "$sample" >"$d-1byte"
    head -c $((1 + 111 * recordSize)) "$sample" >"$d-111records"
    head -c $((fileSize)) "$sample" >"$d-1byteshort"
    { cat "$sample"; head -c $((recordSize / 2)) /dev/zero | tr '\0' '\132'; } >"$d-112.5records"
    { head -c 1 "$sample"; head -c $fileSize /dev/zero; } >"$d-all00"
    { head -c 1 "$sample"; head -c $fileSize /dev/zero | tr '\0' '\377'; } >"$d-allff"
    f=$(new strings255)
    for ((r = 0; r < 112; r++)); do
        for at in 0 33 66; do patch "$f" $r $at '\377'; done
    done
    for t in "${!doubles[@]}"; do
        f=$(new "times$t")
        v=${doubles[$t]}
        for at in 232 272 312; do patch "$f" $first $at "$(times "$v" 5)"; done
        patch "$f" $first $((352 + 8)) "$(times "$v" 405)"
        patch "$f" $header 232 "$v" # the heat's start date
    done
    for v in 0 1 239 240 241 -1 $i32min $i32max; do
        patch "$(new "frequency$v")" $first 88 "$(times "$(le32 "$v")" 5)"
    done
    for v in 0 1 40 41 99 100 -1 $i32min $i32max; do
        patch "$(new "transponder$v")" $first 108 "$(times "$(le32 "$v")" 5)"
    done
    for pair in "$i32min 0" "$i32max 0" "0 $i32min" "0 $i32max" "$i32min $i32max" \
        "$i32max $i32min" "$i32max $i32max" "$i32min $i32min"; do
        read -r laps penalties <<<"$pair"
        f=$(new "laps${laps}penalties$penalties")
        for ((s = 1; s < 16; s++)); do
            patch "$f" $((header + s)) 128 "$(times "$(le32 "$laps")" 5)"
            patch "$f" $((header + s)) 148 "$(times "$(le32 "$penalties")" 5)"
        done
    done
    for v in 0 1 -1 -499 -500 -501 -999 -1000 -1001 -1399 -1400 -1401 -1499 -1500 -1501 \
        -1599 -1600 -1601 -1999 -2000 -2001 $i32min $i32max; do
        patch "$(new "status$v")" $first 188 "$(times "$(le32 "$v")" 5)"
    done
    for v in -1 41 $i32max $i32min; do
        patch "$(new "heatprogress$v")" $header 3600 "$(le32 "$v")"
    done
    for v in 0x0 0xFF 0xFFFFFF00 0xFFFFFFFF 0x0000FF00 0x7FFFFFFF; do
        patch "$(new "place$v")" $first 168 "$(times "$(le32 "$v")" 5)"
    done
    for v in -1 0 16 99 $i32min $i32max; do
        patch "$(new "startno$v")" $first 84 "$(le32 "$v")"
    done
    # Markup, references and control characters in every text a page shows.
    f=$(new markup)
    markup="\037$(esc '<b>&amp;"')\047$(esc '&')\015\012\177\201$(esc '>')\000$(esc '<script>x</b>"')"
    for r in 0 16 $first; do
        for at in 0 33; do patch "$f" $r $at "\040$markup"; done
        patch "$f" $r 66 "\021${markup:0:68}"
    done
done

for f in "$base"/*; do
    for t in fuzz_load fuzz_everything; do
        ln -f "$f" "$out/$t/${f##*/}"
    done
done

# The choices after the mode byte (each byte the choice + 1 where -1 is a choice):
# fuzz_rank the ranking asked for best laps; fuzz_views the view, group, slot, heat and
# transponder list; fuzz_reports the report, language, group, slot, heat and printer;
# fuzz_web the page, the options and the language; fuzz_stats the group, slot, heat, language
# and chart size. Then the base and the patches: every base
# of every mode with every view and report; each damaged class with one of them, on the base
# the damaged files patch.
seed() { # TARGET NAME MODE CHOICES BASE [PATCHES]
    { printf "${modebyte[$3]}$4\\00$5"; [ -z "${6:-}" ] || cat "$6"; } >"$out/$1/$2"
}
for mode in V O H; do
    for b in 0 1 2 3 4 5; do
        for v in 0 1 2 3 4; do
            for g in 1 2; do
                seed fuzz_views "$mode-base$b-view$v-group$((g - 1))" $mode "\\00$v\\00$g\\002\\001\\002" $b
                seed fuzz_reports "$mode-base$b-report$v-group$((g - 1))" $mode "\\00$v\\000\\00$g\\002\\002\\001" $b
                seed fuzz_reports "$mode-base$b-report$v-group$((g - 1))-small" $mode "\\00$v\\000\\00$g\\002\\002\\041" $b
            done
        done
        for p in 0 1 2 3 9; do
            seed fuzz_web "$mode-base$b-page$p" $mode "\\00$p\\003\\000" $b
        done
        for h in 1 2 3 4; do
            seed fuzz_stats "$mode-base$b-heat$((h - 1))" $mode "\\002\\002\\00$h\\000\\001" $b
        done
        for r in 0 1 7; do
            seed fuzz_rank "$mode-base$b-rank$r" $mode "\\00$r" $b
        done
    done
done
n=0
for f in "$tmp"/patches/*; do
    name=${f##*/}
    mode=${name%%-*}
    v=$((n % 5))
    seed fuzz_rank "$name-rank$((n % 8))" "$mode" "\\00$((n % 8))" 5 "$f"
    seed fuzz_views "$name-view$v" "$mode" "\\00$v\\002\\002\\001\\002" 5 "$f"
    seed fuzz_reports "$name-report$v" "$mode" "\\00$v\\000\\002\\002\\002\\001" 5 "$f"
    seed fuzz_stats "$name" "$mode" "\\002\\002\\00$((n % 4 + 1))\\000\\00$((n % 4))" 5 "$f"
    seed fuzz_web "$name" "$mode" "\\$(printf %03o $((n % 256)))\\00$((n % 4))\\000" 5 "$f"
    n=$((n + 1))
done

# fuzz_config: every print size the viewer tells apart, and a few it does not.
for size in 0 255 1 -1; do
    "$qbxgen" --config --print-size "$size" -o "$out/fuzz_config/print-size$size"
done
head -c 4000 "$out/fuzz_config/print-size255" >"$out/fuzz_config/short"

# fuzz_reload: scripts of the harness (fuzz/reloadscript.h): a settings byte, then one byte
# per step, its low four bits the step and its high four the argument.
script() { printf "$2" >"$out/fuzz_reload/$1"; }
script rewrite-in-place '\000\020\006\011'
script half-then-rest '\000\161\006\011\007\062\010\011\362\006\011'
script truncate-rewrite '\000\023\006\010\122\122\362\006\011'
script rename-over '\000\024\007\011\044\006\011'
script delete-recreate '\000\005\006\011\020\007\011'
script cut-short '\000\216\006\011\040\006\011'
script append '\000\020\006\011\077\006\011'
script loads '\000\020\013\014\116\013\014\005\013\014\064\014'
script read-now '\000\040\012\006\011'
script burst '\000\020\006\040\064\006\221\007\011\143\010\202\006\362\005\024\011'
