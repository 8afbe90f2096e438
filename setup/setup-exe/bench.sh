#!/bin/sh
# setup.exe's benchmark: start-up time against a trivial Win32 program under
# warm Wine, and the stripped size of the i686 program.  Prints figures;
# judges nothing.  Run from the top of the work tree (make bench does).
set -eu
CMAKE=${CMAKE:-cmake}

$CMAKE --preset win64 >/dev/null
$CMAKE --build --preset win64 --target setup_bench wineprefix >/dev/null
$CMAKE --preset win32 >/dev/null
$CMAKE --build --preset win32 --target setup >/dev/null

echo "== setup.exe: start-up"
status=0
xvfb-run -a -s "-screen 0 1024x768x24" \
    build/win64/wine-run.sh build/win64/setup/setup-exe/setup_bench.exe "${RUNS:-9}" || status=$?
build/win64/wine-run.sh --kill >/dev/null 2>&1 || true

echo "== setup.exe: size"
stripped=$(mktemp)
i686-w64-mingw32-strip -o "$stripped" build/win32/setup/setup-exe/setup.exe
bytes=$(stat -c %s "$stripped")
rm -f "$stripped"
echo "  i686 setup.exe, stripped  $((bytes / 1024)) KB ($bytes bytes)   (goal <= 400 KB)"
exit $status
