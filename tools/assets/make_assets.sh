#!/usr/bin/env bash
# Draws the viewer's pictures with ImageMagick: the splash picture, the About logo and
# the button glyphs. The output is committed in assets/; run this again after a change.
# Randomness (waves, spray) comes from fixed awk seeds, so the result is repeatable.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
OUT=assets
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

FONT=Liberation-Sans-Bold
# No timestamps or other metadata, so that a rerun gives identical files.
PNGOPTS=(-depth 8 -strip -define png:exclude-chunks=date,time)

# ImageMagick's policy here forbids reading "@file" arguments, so long drawing lists go
# in as several -draw options of at most 300 primitives each (one argument stays far
# below the kernel's per-argument limit).
DRAW=()
draw_from() {
    DRAW=()
    local chunk="" n=0 line
    while IFS= read -r line; do
        chunk+="$line"$'\n'
        n=$((n + 1))
        if [ $n -eq 300 ]; then
            DRAW+=(-draw "$chunk")
            chunk=""
            n=0
        fi
    done <"$1"
    if [ -n "$chunk" ]; then
        DRAW+=(-draw "$chunk")
    fi
}

# ---------------------------------------------------------------- splash, 744 x 353
W=744
H=353
HORIZON=132

splash() {
    # Sky: deep blue above, hazy near the horizon, with a few soft clouds.
    convert -size ${W}x${HORIZON} gradient:'#1f5fa8'-'#cfe6f5' "$TMP/sky.png"
    convert -size ${W}x${HORIZON} xc:none -fill 'rgba(255,255,255,0.75)' \
        -draw 'ellipse 120,48 70,12 0,360' -draw 'ellipse 170,40 50,14 0,360' \
        -draw 'ellipse 520,30 90,11 0,360' -draw 'ellipse 585,24 45,12 0,360' \
        -draw 'ellipse 660,72 60,7 0,360' -draw 'ellipse 330,86 80,5 0,360' \
        -blur 0x9 "$TMP/clouds.png"
    convert "$TMP/sky.png" "$TMP/clouds.png" -composite "$TMP/sky.png"

    # Far shore: a line of trees and low hills, hazy blue-green.
    awk -v w=$W -v h=$HORIZON 'BEGIN {
        srand(7); printf "polygon 0,%d", h;
        for (x = 0; x <= w; x += 6) {
            y = h - 10 - 7 * sin(x / 90.0) - 5 * sin(x / 23.0 + 1) - rand() * 5;
            if (x > 430 && x < 600) y -= 14 * sin((x - 430) / 170.0 * 3.14159);
            printf " %d,%.1f", x, y;
        }
        printf " %d,%d\n", w, h;
    }' >"$TMP/shore.mvg"
    awk -v w=$W -v h=$HORIZON 'BEGIN {
        srand(9); printf "polygon 0,%d", h;
        for (x = 0; x <= w; x += 3) printf " %d,%.1f", x, h - 3 - rand() * 4 - 2 * sin(x / 15.0);
        printf " %d,%d\n", w, h;
    }' >"$TMP/trees.mvg"
    convert -size ${W}x${HORIZON} xc:none -fill '#7aa3a8' -draw "$(cat "$TMP/shore.mvg")" \
        -blur 0x1.2 \( -size ${W}x${HORIZON} xc:none -fill '#2f5a4a' \
        -draw "$(cat "$TMP/trees.mvg")" -blur 0x0.6 \) -composite "$TMP/shore.png"
    convert "$TMP/sky.png" "$TMP/shore.png" -composite "$TMP/sky.png"

    # Water: lighter at the horizon, deep towards the viewer.
    convert -size ${W}x$((H - HORIZON)) gradient:'#5d9cc4'-'#0d3d68' "$TMP/water.png"

    # Wave ripples: short light and dark arcs, smaller and denser towards the horizon.
    awk -v w=$W -v h=$H -v top=$HORIZON 'BEGIN {
        srand(11);
        for (i = 0; i < 1700; i++) {
            d = rand(); d = d * d;            # more ripples far away
            y = d * (h - top); x = rand() * (w + 40) - 20;
            len = 5 + 45 * d + rand() * 14 * d; amp = 0.6 + 3.5 * d;
            sw = 0.5 + 1.5 * d;
            if (rand() < 0.45) c = sprintf("rgba(220,238,255,%.2f)", 0.15 + 0.3 * rand());
            else c = sprintf("rgba(3,25,55,%.2f)", 0.2 + 0.3 * rand());
            printf "stroke %s stroke-width %.2f path \"M %.1f,%.1f q %.1f,%.1f %.1f,0\"\n",
                c, sw, x, y, len / 2, -amp, len;
        }
    }' >"$TMP/waves.mvg"
    draw_from "$TMP/waves.mvg"
    convert -size ${W}x$((H - HORIZON)) xc:none -fill none "${DRAW[@]}" -blur 0x0.5 \
        "$TMP/waves.png"
    convert "$TMP/water.png" "$TMP/waves.png" -composite "$TMP/water.png"

    convert -size ${W}x${H} xc:black "$TMP/sky.png" -geometry +0+0 -composite \
        "$TMP/water.png" -geometry +0+${HORIZON} -composite "$TMP/scene.png"

    # Glitter where the sun catches the water.
    convert "$TMP/scene.png" \( -size ${W}x${H} xc:black -fill '#9fb8c8' \
        -draw 'ellipse 560,160 170,22 0,360' -blur 0x18 \) -compose Screen -composite \
        "$TMP/scene.png"

    # Race buoys far out on the course.
    convert "$TMP/scene.png" \
        -fill 'rgba(0,20,40,0.35)' -draw 'ellipse 96,152 7,1.5 0,360' \
        -fill '#f07d12' -draw 'path "M 91,151 L 96,139 L 101,151 Z"' \
        -fill white -draw 'path "M 93.5,145 L 98.5,145 L 99.5,147.5 L 92.5,147.5 Z"' \
        -fill 'rgba(0,20,40,0.35)' -draw 'ellipse 668,171 10,2 0,360' \
        -fill '#f5c518' -draw 'path "M 661,170 L 668,153 L 675,170 Z"' \
        -fill white -draw 'path "M 664.5,162 L 671.5,162 L 673,165.5 L 663,165.5 Z"' \
        "$TMP/scene.png"

    # The boat, drawn level with the stern at x 200 and the keel at y 248, then tilted
    # bow-up as a planing hull runs.
    local hull='M 200,194 L 470,191 Q 560,190 612,205 Q 560,244 440,248 L 200,248 Z'
    convert -size ${W}x${H} xc:black -fill white -draw "path '$hull'" "$TMP/hullmask.png"
    convert -size ${W}x${H} xc:none \
        \( -size ${W}x42 gradient:'#ef3b52'-'#8c0a1e' \) -geometry +0+180 -composite \
        -fill white -draw 'rectangle 0,222 744,229' \
        \( -size ${W}x31 gradient:'#1d3563'-'#060d1c' \) -geometry +0+229 -composite \
        -fill 'rgba(255,255,255,0.55)' -draw 'rectangle 0,195 744,197' \
        "$TMP/paint.png"
    # Tinted canopy glass, lighter where it catches the sky.
    convert -size ${W}x${H} xc:black -fill white \
        -draw 'path "M 300,190 C 330,158 420,156 470,176 C 488,183 500,187 506,190 Z"' \
        "$TMP/canopymask.png"
    convert -size ${W}x${H} xc:'#0b1422' \
        \( -size ${W}x34 gradient:'#4d7aa6'-'#0b1422' \) -geometry +0+158 -composite \
        "$TMP/canopymask.png" -alpha off -compose CopyOpacity -composite "$TMP/canopy.png"
    convert "$TMP/paint.png" "$TMP/hullmask.png" -alpha off -compose CopyOpacity -composite \
        "$TMP/hull.png"
    convert -size ${W}x${H} xc:none \
        -fill '#2b2f36' -draw 'path "M 190,226 L 199,226 L 199,266 L 188,262 Z"' \
        "$TMP/hull.png" -composite \
        -fill '#eeeeee' -draw 'path "M 200,187 L 470,185 Q 555,186 612,205 Q 560,192 470,191 L 200,194 Z"' \
        \( "$TMP/canopy.png" \) -composite \
        -fill none -stroke 'rgba(170,215,255,0.75)' -strokewidth 3 \
        -draw 'path "M 330,178 C 360,165 410,163 452,172"' \
        -stroke 'rgba(170,215,255,0.35)' -strokewidth 2 \
        -draw 'path "M 320,186 C 360,176 430,175 480,183"' -stroke none \
        -fill white -draw 'roundrectangle 236,198 290,221 6,6' \
        -fill black -font $FONT -pointsize 22 -draw 'text 251,219 "17"' \
        -fill white -font Liberation-Sans-Bold-Italic -pointsize 15 -draw 'text 350,216 "QBX"' \
        -distort SRT '200,248 1 -3' "$TMP/boat.png"

    # Its mirror image in the water, darker and broken up by the ripples.
    convert "$TMP/boat.png" -flip -geometry +0+0 \
        -distort SRT "0,$((H - 248)) 1,0.55 0 0,248" \
        -channel A -evaluate multiply 0.25 +channel -fill '#0a2a4a' -colorize 45 \
        -background none -wave 2x14 -crop ${W}x${H}+0+0 +repage -blur 0x1.5 "$TMP/reflection.png"

    # Wake and foam: white blobs along the waterline and trailing behind the stern.
    awk 'BEGIN {
        srand(23);
        for (i = 0; i < 500; i++) {
            x = rand() * 205; spread = 4 + (205 - x) * 0.09;
            y = 250 + (rand() - 0.5) * spread * 2;
            r = 1 + rand() * (2 + (205 - x) * 0.02);
            printf "fill rgba(245,250,255,%.2f) circle %.1f,%.1f %.1f,%.1f\n",
                0.25 + 0.5 * rand(), x, y, x + r, y;
        }
        for (i = 0; i < 300; i++) {         # along the hull, where it cuts the water
            x = 200 + rand() * 280; y = 247 - (x - 200) * 0.04 + (rand() - 0.3) * 5;
            r = 1 + rand() * 3;
            printf "fill rgba(250,252,255,%.2f) circle %.1f,%.1f %.1f,%.1f\n",
                0.4 + 0.5 * rand(), x, y, x + r, y;
        }
    }' >"$TMP/foam.mvg"
    draw_from "$TMP/foam.mvg"
    convert -size ${W}x${H} xc:none "${DRAW[@]}" -blur 0x1 "$TMP/foam.png"

    # Spray: the rooster tail thrown up behind the propeller and the sheets at the bow.
    awk 'BEGIN {
        srand(31);
        # The body of the plume: a veil that widens away from the propeller.
        printf "fill rgba(255,255,255,0.45) polygon";
        for (k = 0; k <= 20; k++) {
            t = k / 20; printf " %.1f,%.1f", 195 - 175 * t, 252 - 210 * t + 150 * t * t - (2 + 30 * t);
        }
        for (k = 20; k >= 0; k--) {
            t = k / 20; printf " %.1f,%.1f", 195 - 175 * t, 252 - 210 * t + 150 * t * t + (2 + 18 * t);
        }
        printf "\n";
        for (i = 0; i < 1200; i++) {
            t = rand();                     # 0 at the propeller, 1 at the far end
            cx = 195 - 175 * t; cy = 252 - 210 * t + 150 * t * t;
            s = 4 + 34 * t;
            x = cx + (rand() - 0.5) * s * 2; y = cy + (rand() - 0.5) * s * 1.6;
            r = 1.5 + rand() * (2 + 8 * t);
            a = (0.6 - 0.4 * t) * rand() + 0.08;
            printf "fill rgba(255,255,255,%.2f) circle %.1f,%.1f %.1f,%.1f\n", a, x, y, x + r, y;
        }
        for (i = 0; i < 260; i++) {         # droplets
            t = rand(); cx = 195 - 195 * t; cy = 250 - 215 * t + 165 * t * t;
            x = cx + (rand() - 0.5) * 70 * t; y = cy + (rand() - 0.5) * 60 * t;
            r = 0.6 + rand() * 1.2;
            printf "fill rgba(255,255,255,%.2f) circle %.1f,%.1f %.1f,%.1f\n",
                0.4 + 0.5 * rand(), x, y, x + r, y;
        }
        for (i = 0; i < 420; i++) {         # bow sheets, thrown out and back
            t = rand(); cx = 440 - 170 * t; cy = 243 - 34 * t + 40 * t * t;
            x = cx + (rand() - 0.5) * (8 + 20 * t); y = cy + (rand() - 0.5) * (3 + 9 * t);
            r = 1 + rand() * 3.5;
            printf "fill rgba(255,255,255,%.2f) circle %.1f,%.1f %.1f,%.1f\n",
                (0.6 - 0.4 * t) * rand() + 0.1, x, y, x + r, y;
        }
    }' >"$TMP/spray.mvg"
    draw_from "$TMP/spray.mvg"
    convert -size ${W}x${H} xc:none "${DRAW[@]}" -blur 0x1.6 "$TMP/spray.png"

    convert "$TMP/scene.png" \
        \( -size ${W}x${H} xc:none -fill 'rgba(0,15,35,0.45)' \
           -draw 'ellipse 400,254 215,9 0,360' -blur 0x6 \) -composite \
        "$TMP/reflection.png" -composite "$TMP/foam.png" -composite \
        "$TMP/boat.png" -composite "$TMP/spray.png" -composite \
        "$TMP/scene.png"
    # Baseline JPEG, as the splash panel decodes it with libjpeg.
    convert "$TMP/scene.png" -strip -interlace none -sampling-factor 2x2 -quality 90 \
        "$OUT/splash.jpg"
}

# ------------------------------------------------------------- About logo, 139 x 59
# Drawn four times larger and scaled down, which gives clean edges at this small size.
about() {
    convert -size 556x236 gradient:'#1f5fa8'-'#0a2748' \
        \( -size 556x236 xc:black -fill white -draw 'roundrectangle 0,0 555,235 28,28' \) \
        -alpha off -compose CopyOpacity -composite -compose Over \
        -fill none -stroke 'rgba(190,225,255,0.55)' -strokewidth 6 \
        -draw 'path "M 0,196 q 35,-14 70,0 t 70,0 t 70,0 t 70,0 t 70,0 t 70,0 t 70,0 t 70,0"' \
        -stroke 'rgba(190,225,255,0.3)' \
        -draw 'path "M 0,220 q 35,-12 70,0 t 70,0 t 70,0 t 70,0 t 70,0 t 70,0 t 70,0 t 70,0"' \
        -stroke none \
        -fill 'rgba(255,255,255,0.8)' -draw 'path "M 22,176 C 40,150 60,150 70,170 C 55,162 40,166 22,176 Z"' \
        -fill '#e8283e' -draw 'path "M 60,172 L 60,140 L 150,136 Q 200,136 236,150 Q 200,172 150,174 Z"' \
        -fill white -draw 'path "M 60,160 L 214,160 Q 200,166 186,168 L 60,168 Z"' \
        -fill '#0e1a2a' -draw 'path "M 96,140 C 110,118 150,116 176,130 C 184,134 190,137 194,139 Z"' \
        -fill white -draw 'path "M 76,180 L 230,174 L 240,178 L 76,186 Z"' \
        -fill white -stroke '#e8283e' -strokewidth 8 -font Liberation-Sans-Bold-Italic \
        -pointsize 128 -draw 'text 262,150 "QBX"' -stroke none -draw 'text 262,150 "QBX"' \
        -resize 139x59 "${PNGOPTS[@]}" "$OUT/about.png"
}

# ------------------------------------------------------------ button glyphs, 32 x 32
# Each is drawn on a 128 x 128 canvas and scaled down; outlines are thick enough to stay
# visible at 32 pixels.
glyph() {
    local name=$1
    shift
    convert -size 128x128 xc:none "$@" -resize 32x32 "${PNGOPTS[@]}" "$OUT/$name.png"
}

glyphs() {
    glyph open -stroke '#8a5a00' -strokewidth 5 \
        -fill '#e0a526' -draw 'path "M 10,26 L 48,26 L 58,38 L 112,38 L 112,104 L 10,104 Z"' \
        -fill '#ffd45e' -draw 'path "M 10,104 L 30,56 L 124,56 L 104,104 Z"'

    glyph print -stroke '#3a3f47' -strokewidth 5 \
        -fill white -draw 'rectangle 34,10 94,52' \
        -fill '#9aa3ad' -draw 'roundrectangle 8,44 120,98 10,10' \
        -fill white -draw 'rectangle 30,78 98,120' -stroke none \
        -fill '#3a3f47' -draw 'rectangle 40,90 88,94' -draw 'rectangle 40,102 80,106' \
        -fill '#3ccf4e' -draw 'circle 104,60 104,54'

    glyph details -stroke '#4a5560' -strokewidth 5 \
        -fill white -draw 'rectangle 10,8 84,118' -stroke none -fill '#4a5560' \
        -draw 'rectangle 22,26 72,32' -draw 'rectangle 22,44 72,50' \
        -draw 'rectangle 22,62 56,68' -draw 'rectangle 22,80 50,86' \
        -stroke '#2b2f36' -strokewidth 14 -draw 'line 94,94 118,118' \
        -stroke '#1d5fa8' -strokewidth 8 -fill 'rgba(190,225,255,0.8)' \
        -draw 'circle 76,76 76,46'

    glyph preview -stroke '#4a5560' -strokewidth 5 \
        -fill white -draw 'rectangle 14,8 88,118' -stroke none -fill '#9aa3ad' \
        -draw 'rectangle 26,24 76,30' -draw 'rectangle 26,40 76,46' -draw 'rectangle 26,56 60,62' \
        -stroke '#2b2f36' -strokewidth 14 -draw 'line 96,96 120,120' \
        -stroke '#3ccf4e' -strokewidth 8 -fill 'rgba(220,255,225,0.85)' \
        -draw 'circle 78,78 78,52'

    glyph expand -stroke '#0d4f8b' -strokewidth 5 -fill '#2f8ee0' \
        -draw 'path "M 14,20 L 38,20 L 74,64 L 38,108 L 14,108 L 50,64 Z"' \
        -draw 'path "M 54,20 L 78,20 L 114,64 L 78,108 L 54,108 L 90,64 Z"'

    glyph collapse -stroke '#0d4f8b' -strokewidth 5 -fill '#2f8ee0' \
        -draw 'path "M 114,20 L 90,20 L 54,64 L 90,108 L 114,108 L 78,64 Z"' \
        -draw 'path "M 74,20 L 50,20 L 14,64 L 50,108 L 74,108 L 38,64 Z"'

    glyph close -stroke '#8c0f1c' -strokewidth 6 -fill '#e23b3b' \
        -draw 'circle 64,64 64,8' -stroke white -strokewidth 16 \
        -draw 'stroke-linecap round line 42,42 86,86' -draw 'stroke-linecap round line 86,42 42,86'

    # Flags in a 120 x 80 field (3:2), framed by a thin grey edge.
    local frame=(-fill none -stroke '#5a5a5a' -strokewidth 4 -draw 'rectangle 4,24 124,104')
    glyph flag_pl -fill white -draw 'rectangle 4,24 124,64' \
        -fill '#dc143c' -draw 'rectangle 4,64 124,104' "${frame[@]}"
    glyph flag_de -fill black -draw 'rectangle 4,24 124,50' \
        -fill '#dd0000' -draw 'rectangle 4,50 124,77' \
        -fill '#ffce00' -draw 'rectangle 4,77 124,104' "${frame[@]}"
    glyph flag_en -fill '#012169' -draw 'rectangle 4,24 124,104' \
        -stroke white -strokewidth 16 -draw 'line 4,24 124,104' -draw 'line 124,24 4,104' \
        -stroke '#c8102e' -strokewidth 6 -draw 'line 4,24 124,104' -draw 'line 124,24 4,104' \
        -stroke none -fill white -draw 'rectangle 4,54 124,74' -draw 'rectangle 52,24 76,104' \
        -fill '#c8102e' -draw 'rectangle 4,58 124,70' -draw 'rectangle 58,24 70,104' \
        "${frame[@]}"
}

splash
about
glyphs
