#!/bin/sh
# make package: Zentrik's setup for users, from stripped release builds.
#
#   dist/zentrik-3.0.1-setup-i686/      the deliverable, for 32-bit Windows
#   dist/zentrik-3.0.1-setup-i686.zip   the same folder as one zip
#   dist/zentrik-3.0.1-setup-x86-64/    the x86-64 build the tests install
#   dist/zentrik-3.0.1-setup-x86-64.zip
#
# The programs come from the win32 and win64 builds (optimised, with debug
# information, which the setup leaves out); setuppack runs natively.
set -eu

CMAKE=${CMAKE:-cmake}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

version=$(sed -n 's/^ProductVersion=\(.*\)\r$/\1/p' zentrik-setup/Setup.ini)
[ -n "$version" ] || { echo "error: no ProductVersion in zentrik-setup/Setup.ini" >&2; exit 1; }

# Runs a step quietly; shows its output only when it fails.
quietly() {
    log=$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log"; echo "error: $* failed" >&2; exit 1; }
}

mkdir -p build
echo "Building setuppack (build/package-host)..."
quietly build/package-host.log $CMAKE -S . -B build/package-host -G Ninja -DCMAKE_BUILD_TYPE=Release
quietly build/package-host.log $CMAKE --build build/package-host --target setuppack

rm -rf dist
mkdir -p dist
for build in win32:i686:i686-w64-mingw32 win64:x86-64:x86_64-w64-mingw32; do
    preset=${build%%:*}
    rest=${build#*:}
    arch=${rest%%:*}
    triplet=${rest#*:}
    echo "Building the $arch programs (build/$preset)..."
    quietly "build/package-$preset.log" $CMAKE --preset "$preset"
    quietly "build/package-$preset.log" $CMAKE --build --preset "$preset" --target Zentrik uninstall setup

    name="zentrik-$version-setup-$arch"
    echo "Packing dist/$name..."
    quietly "build/package-$preset.log" zentrik-setup/make-setup-folder.sh "dist/$name" "build/$preset/package-staging" \
        "build/$preset/design-tool/forms/Zentrik.exe" "build/$preset/setup/uninstall/uninstall.exe" \
        "build/$preset/setup/setup-exe/setup.exe" "$triplet-strip" build/package-host/setup/packer/setuppack
    (cd dist && zip -qrX "$name.zip" "$name")
done

echo
for folder in dist/*/; do
    printf '%s\n' "${folder%/}"
    ls -l "$folder" | awk 'NR > 1 { printf "  %9d  %s\n", $5, $9 }'
done
ls -l dist/*.zip | awk '{ printf "%9d  %s\n", $5, $9 }'
