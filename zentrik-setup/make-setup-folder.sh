#!/bin/sh
# Lays out Zentrik's setup folder from built programs: the application files
# staged under the source names of Setup.ini's file records, setup.zip packed
# from them, and beside it setup.exe, Setup.ini, the language files, the
# license, the readme and the splash picture.
#
#   make-setup-folder.sh OUT STAGING ZENTRIK_EXE UNINSTALL_EXE SETUP_EXE STRIP PACKER...
#
# OUT and STAGING are made afresh.  STRIP is the target's strip program, or
# "-" to keep the programs as built.  PACKER... is the command that runs
# setuppack; its three file arguments follow it.  With PACKER_WINDOWS_PATHS=1
# in the environment they are given as Wine names them (Z:/...), for a
# setuppack.exe run under Wine.
#
# File times are kept (cp -p, and a stripped program keeps the time of the
# program it came from), so the same build gives the same setup.zip.
set -eu

if [ $# -lt 7 ]; then
    echo "usage: $0 OUT STAGING ZENTRIK_EXE UNINSTALL_EXE SETUP_EXE STRIP PACKER..." >&2
    exit 64
fi
out=$1 staging=$2 zentrik=$3 uninstall=$4 setup=$5 strip=$6
shift 6

here=$(cd "$(dirname "$0")" && pwd)
pictures="$here/../design-tool/resources"

# A program copied under its new name, stripped of its debug information.
copy_program() {
    cp -p "$1" "$2"
    if [ "$strip" != "-" ]; then
        "$strip" --strip-all "$2"
        touch -r "$1" "$2"
    fi
}

windows_name() {
    if [ "${PACKER_WINDOWS_PATHS:-0}" = 1 ]; then
        case "$1" in
            /*) printf 'Z:%s' "$1" ;;
            *) printf 'Z:%s/%s' "$(pwd)" "$1" ;;
        esac
    else
        printf '%s' "$1"
    fi
}

rm -rf "$out" "$staging"
mkdir -p "$out" "$staging"

copy_program "$zentrik" "$staging/Zentrik.exe"
copy_program "$uninstall" "$staging/uninstall.exe"
cp -p "$pictures/orlenta_logo.gif" "$pictures/corenogap.gif" "$staging/"
cp -p "$here/Readme.txt" "$here/License.rtf" "$staging/"

copy_program "$setup" "$out/setup.exe"
for file in Setup.ini English.dat Deutsch.dat License.rtf Readme.txt splash.bmp; do
    cp -p "$here/$file" "$out/$file"
done

"$@" --strict "$(windows_name "$out/Setup.ini")" "$(windows_name "$staging")" "$(windows_name "$out/setup.zip")"
