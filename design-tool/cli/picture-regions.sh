# Checks of regions of a rendered picture, for the render-*.sh tests.
# Source it, set $picture to the PNG, then:
#   check WHAT REGION FX-EXPRESSION MINIMUM-SHARE
# fails the test unless at least that share of the region's pixels meet the
# expression (ImageMagick's -fx, channels r, g, b from 0 to 1).

# Share of the pixels of a region for which an fx expression holds.
share() {
    convert "$picture" -crop "$1" +repage -fx "$2" -format '%[fx:mean]' info:
}
check() {  # what region expression minimum
    found=$(share "$2" "$3")
    echo "$1: $found of the region"
    awk -v s="$found" -v m="$4" 'BEGIN { exit !(s >= m) }' || { echo "$1: not found in the picture" >&2; exit 1; }
}
