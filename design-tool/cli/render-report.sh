#!/bin/sh
# Writes the report of the default design with the real program, renders it
# in headless Chromium and checks the picture: both pictures loaded, tables
# and text drawn.  The PNG stays in the output folder for a person to look at.
#   render-report.sh ZENTRIK OUTDIR
set -eu
zentrik=$1
out=$2
mkdir -p "$out"
rm -f "$out/report-default.htm" "$out/report-default.png"

"$zentrik" --report "$out/report-default.htm" >/dev/null

. "$(dirname "$0")/rendering.sh"
screenshot "file://$out/report-default.htm" "$out/report-default.png" 900x1000

picture="$out/report-default.png"
# Colours no text of the report has: the logo's navy tile and copper rule,
# the steel-blue faces of the core drawing.  Without the pictures these
# regions hold a tenth of it or less (the title moves up into them).
check "logo, navy" 250x100+325+0 "(b-r>0.15 && r<0.35 && g>0.18)?1:0" 0.03
check "logo, copper" 250x100+325+0 "(r>0.6 && g>0.3 && g<0.65 && b<0.45)?1:0" 0.01
check "core drawing" 300x220+300+450 "(b-r>0.06 && r>0.4 && r<0.97)?1:0" 0.15
# Dark text and lines: the input table and the disclaimer.
check "input table" 650x70+125+135 "(r<0.6)?1:0" 0.05
check "disclaimer" 650x50+125+870 "(r<0.6)?1:0" 0.03
echo "Rendered report: $out/report-default.png"
