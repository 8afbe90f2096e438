# Pictures of pages in headless Chromium and checks of their regions, for
# the render-*.sh tests.  Source it, then:
#   screenshot URL PNG WIDTHxHEIGHT   the page as Chromium draws it; fails the
#                                     test when no picture comes out
#   check WHAT REGION FX-EXPRESSION MINIMUM-SHARE
# The checks read $picture (the PNG) and fail the test unless at least that
# share of the region's pixels meet the expression (ImageMagick's -fx,
# channels r, g, b from 0 to 1).

screenshot() {  # url png size
    browser=$(command -v chromium || command -v chromium-browser || true)
    if [ -z "$browser" ]; then
        echo "chromium is not installed (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
    # No sandbox: the tests run as root in CI, where Chromium refuses it.
    timeout 120 "$browser" --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --hide-scrollbars \
        --window-size="$(echo "$3" | tr x ,)" --screenshot="$2" "$1" >/dev/null 2>&1 || true
    [ -s "$2" ] || { echo "Chromium wrote no screenshot" >&2; exit 1; }
}

# Share of the pixels of a region for which an fx expression holds.
share() {
    convert "$picture" -crop "$1" +repage -fx "$2" -format '%[fx:mean]' info:
}
check() {  # what region expression minimum
    found=$(share "$2" "$3")
    echo "$1: $found of the region"
    awk -v s="$found" -v m="$4" 'BEGIN { exit !(s >= m) }' || { echo "$1: not found in the picture" >&2; exit 1; }
}
