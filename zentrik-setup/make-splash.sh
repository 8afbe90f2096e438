#!/bin/sh
# Draws the setup's splash picture, splash.bmp, from the maker's logo of the
# design report.  Needs ImageMagick "convert" and the Debian DejaVu fonts.
# The output is deterministic: rerunning gives a byte-identical file.
#
#   sh make-splash.sh            (writes into the folder of this script)
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
LOGO=$HERE/../design-tool/resources/orlenta_logo.gif
FONTS=/usr/share/fonts/truetype/dejavu
BOLD=$FONTS/DejaVuSans-Bold.ttf
REGULAR=$FONTS/DejaVuSans.ttf

# A white card with the logo, a navy band with the product's name and a
# copper rule between them: the design tool's palette.
convert -size 480x300 xc:white \
    \( "$LOGO" -coalesce \) -gravity northwest -geometry +80+22 -composite \
    -fill '#c9793b' -draw 'rectangle 0,118 480,122' \
    -fill '#0e1c34' -draw 'rectangle 0,123 480,300' \
    -font "$BOLD" -pointsize 44 -fill white -gravity northwest -annotate +32+140 'Zentrik 3.0.1' \
    -font "$REGULAR" -pointsize 15 -fill '#a9bdd1' -annotate +34+202 'Saturable-reactor core design' \
    -annotate +34+224 'for magnetic-amplifier post-regulators' \
    -pointsize 11 -fill '#7f93ab' -annotate +34+272 'Copyright (C) 2026 Orlenta, Inc.' \
    -type TrueColor -define bmp:format=bmp3 -compress None \
    +set date:create +set date:modify "BMP3:$HERE/splash.bmp"
