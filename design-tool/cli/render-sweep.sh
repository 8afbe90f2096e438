#!/bin/sh
# Draws the default sweep with the real program, checks the SVG against the
# sweep's JSON (check-sweep-svg.py), renders it in headless Chromium and
# checks the picture: the limit lines, the axes, the marks and the core
# names drawn.  The SVG and the PNG stay in the output folder for a person
# to look at.
#   render-sweep.sh ZENTRIK OUTDIR
set -eu
zentrik=$1
out=$2
here=$(dirname "$0")
mkdir -p "$out"
rm -f "$out/sweep.svg" "$out/sweep.json" "$out/sweep.png"

"$zentrik" sweep --svg "$out/sweep.svg" --json >"$out/sweep.json"
python3 "$here/check-sweep-svg.py" "$out/sweep.svg" "$out/sweep.json"

. "$here/rendering.sh"
# The window is the plot's own size.
screenshot "file://$out/sweep.svg" "$out/sweep.png" 1200x860

picture="$out/sweep.png"
# The panels lie at x 80 and 690, y 140 (temperature) and 505 (loss), each
# 500 by 270 pixels.  The limit's red is no stack's colour.
for panel in 80 690; do
    check "limit line, panel at x $panel" "500x270+$panel+140" "(r>0.6 && r-g>0.35 && r-b>0.35 && abs(g-b)<0.1)?1:0" 0.002
    for top in 140 505; do
        where="panel at $panel,$top"
        check "y axis, $where" "3x270+$((panel - 1))+$top" "(r<0.3 && g<0.3 && b<0.3)?1:0" 0.5
        check "x axis, $where" "500x3+$panel+$((top + 269))" "(r<0.3 && g<0.3 && b<0.3)?1:0" 0.5
        check "one-core marks (blue), $where" "500x270+$panel+$top" "(b>0.5 && r<0.2 && g>0.3 && g<0.6)?1:0" 0.002
        check "four-core marks (pink), $where" "500x270+$panel+$top" "(r>0.65 && g>0.4 && g<0.6 && b>0.6)?1:0" 0.002
        check "core names, $where" "500x34+$panel+$((top + 276))" "(r<0.5)?1:0" 0.04
    done
done
echo "Rendered sweep: $out/sweep.png"
