#!/bin/sh
# The start-up benchmark: setup.exe's and Zentrik.exe's start to their first
# window against a trivial Win32 program's under warm Wine (medians of 15
# unless RUNS says otherwise), and the stripped size of the i686 setup.exe.
# The three programs are timed stripped, as users get them: Wine maps the
# whole file at a start, and the build's debugging sections alone cost
# setup.exe some 50 ms.  Prints figures; judges nothing.  Run from the top
# of the work tree (make bench does).
set -eu
CMAKE=${CMAKE:-cmake}

$CMAKE --preset win64 >/dev/null
$CMAKE --build --preset win64 --target setup_bench wineprefix >/dev/null
$CMAKE --preset win32 >/dev/null
$CMAKE --build --preset win32 --target setup >/dev/null

echo "== setup.exe and Zentrik.exe: start-up   (load average $(cut -d' ' -f1-3 /proc/loadavg))"
shipped=build/win64/bench-start
mkdir -p "$shipped"
x86_64-w64-mingw32-strip -o "$shipped/trivial_window.exe" build/win64/setup/setup-exe/trivial_window.exe
x86_64-w64-mingw32-strip -o "$shipped/setup.exe" build/win64/setup/setup-exe/setup.exe
x86_64-w64-mingw32-strip -o "$shipped/Zentrik.exe" build/win64/design-tool/forms/Zentrik.exe
echo "  (stripped: trivial $(stat -c %s "$shipped/trivial_window.exe"), setup.exe $(stat -c %s "$shipped/setup.exe"), Zentrik.exe $(stat -c %s "$shipped/Zentrik.exe") bytes)"
status=0
xvfb-run -a -s "-screen 0 1024x768x24" \
    build/win64/wine-run.sh build/win64/setup/setup-exe/setup_bench.exe "${RUNS:-15}" \
    "$PWD/$shipped/trivial_window.exe" "$PWD/$shipped/setup.exe" "$PWD/$shipped/Zentrik.exe" || status=$?
echo "  (load average at the end $(cut -d' ' -f1-3 /proc/loadavg))"
build/win64/wine-run.sh --kill >/dev/null 2>&1 || true

echo "== setup.exe: size"
stripped=$(mktemp)
i686-w64-mingw32-strip -o "$stripped" build/win32/setup/setup-exe/setup.exe
bytes=$(stat -c %s "$stripped")
rm -f "$stripped"
echo "  i686 setup.exe, stripped  $((bytes / 1024)) KB ($bytes bytes)   (goal <= 400 KB)"
exit $status
