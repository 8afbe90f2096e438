#!/bin/sh
# Regenerates setup.exe's pictures: the wizard picture of the pages
# (wizard.bmp, bitmap 134: 120 x 260 pixels, 16 colours) and the program
# icon (setup.ico, icon 107: 16, 32 and 48 pixels).  Both show a toroidal
# core with copper turns, the product the installer puts on the machine.
# Needs only ImageMagick "convert" and the Debian DejaVu font files; the
# output is deterministic, so rerunning gives byte-identical files.
#
#   sh make-artwork.sh            (writes into the folder of this script)
set -eu

OUT=$(cd "$(dirname "$0")" && pwd)
FONTS=/usr/share/fonts/truetype/dejavu
TMP=${TMPDIR:-/tmp}/setup-artwork.$$
mkdir -p "$TMP"
trap 'rm -rf "$TMP"' EXIT INT TERM

NAVY='#0e1c34'
STEEL='#2c4d74'
COPPER='#c9793b'

# ring SCALE: draw commands for the core on a 120-pixel-wide canvas,
# scaled by SCALE: wall, top face, bore, then the turns (ten, the five at
# the back only over the top face, the five at the front also down the
# outer wall).  Turn end points: centre (60,104), radii 50/21 outside and
# 21/9 inside, wall 20 high, turns every 36 degrees from 18.
ring() {
    s=$1
    echo "push defs
push gradient 'wall' linear $((10 * s)),0 $((110 * s)),0
stop-color '#3d5a7c' 0
stop-color '#8aa5c2' 0.35
stop-color '#5a7797' 0.7
stop-color '#2a4262' 1
pop gradient
pop defs
push graphic-context
affine $s,0,0,$s,0,0
stroke none fill 'url(#wall)'
ellipse 60,124 50,21 0,180
rectangle 10,104 110,124
pop graphic-context
push graphic-context
affine $s,0,0,$s,0,0
stroke '#f4f8fc' stroke-width 1.2 fill '#c9d7e6'
ellipse 60,104 50,21 0,360
pop graphic-context
push graphic-context
affine $s,0,0,$s,0,0
stroke none fill '#13243f'
ellipse 60,104 21,9 0,360
pop graphic-context
push graphic-context
affine $s,0,0,$s,0,0
fill none stroke '$COPPER' stroke-width 3.4 stroke-linecap round stroke-linejoin round
polyline 40.0,101.2 12.4,97.5
polyline 47.7,96.7 30.6,87.0
polyline 60.0,95.0 60.0,83.0
polyline 72.3,96.7 89.4,87.0
polyline 80.0,101.2 107.6,97.5
polyline 80.0,106.8 107.6,110.5 107.6,130.5
polyline 72.3,111.3 89.4,121.0 89.4,141.0
polyline 60.0,113.0 60.0,125.0 60.0,145.0
polyline 47.7,111.3 30.6,121.0 30.6,141.0
polyline 40.0,106.8 12.4,110.5 12.4,130.5
pop graphic-context"
}

# ---------------------------------------------------------------------------
# wizard.bmp: the left-hand picture of the pages.  Drawn at twice the size
# and scaled down, then cut to 16 colours without dithering, so the
# gradient falls into clean bands instead of noise.  The bands also make it
# run-length encode to half the size (8 KB less in setup.exe); every
# Windows decodes such a bitmap resource itself.
convert -size 240x520 "gradient:$NAVY-$STEEL" \
    -fill none -stroke '#ffffff' -strokewidth 3 \
    -draw "stroke-opacity 0.07 ellipse 120,208 150,70 0,360 ellipse 120,208 200,100 0,360" \
    -draw "$(ring 2)" \
    -stroke none -fill white -font "$FONTS/DejaVuSans-Bold.ttf" -pointsize 34 -kerning 3 \
    -gravity North -annotate +0+364 'ZENTRIK' \
    -fill "$COPPER" -draw 'rectangle 50,418 190,421' \
    -fill '#c9d7e6' -font "$FONTS/DejaVuSans.ttf" -pointsize 21 -kerning 0.5 \
    -annotate +0+434 'Core Design Tool' \
    -fill '#b4c6da' -pointsize 18 -kerning 4 -annotate +0+478 'SETUP' \
    -resize 120x260 +dither -colors 16 -type Palette -compress RLE "BMP3:$OUT/wizard.bmp"

# ---------------------------------------------------------------------------
# setup.ico: the core on a rounded navy tile.
# icon SIZE CORNER_RADIUS
icon() {
    n=$1 m=$(($1 - 1))
    convert -size 240x320 xc:none -draw "$(ring 2)" -trim +repage "$TMP/ring.png"
    convert -size "${n}x$n" xc:none \
        \( -size "${n}x$n" "gradient:#2b4b75-$NAVY" \
           \( -size "${n}x$n" xc:black -fill white -draw "roundrectangle 0,0 $m,$m $2,$2" \) \
           -alpha off -compose CopyOpacity -composite \) \
        -compose Over -composite \
        \( "$TMP/ring.png" -resize "$((n * 15 / 16))x$((n * 15 / 16))" \) -gravity center \
        -compose Over -composite "$TMP/icon-$n.png"
}
icon 16 3
icon 32 5
icon 48 7
convert "$TMP/icon-16.png" "$TMP/icon-32.png" "$TMP/icon-48.png" "$OUT/setup.ico"
