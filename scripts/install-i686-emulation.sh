#!/bin/sh
# Makes 32-bit Windows programs runnable here, for the i686 scenarios:
# 32-bit Wine (wine32:i386, with the i386 architecture added) and QEMU's
# user-mode emulator, installed only when missing; and, only where the
# kernel cannot start a 32-bit program itself, the emulator registered as
# the interpreter of 32-bit x86 programs.  Every step it takes, it says.
# Needs root (or sudo) only for what is missing.
#   install-i686-emulation.sh                   as make test-i686 runs it
#   install-i686-emulation.sh --register-in DIR only the registration, in the
#       binfmt_misc mounted at DIR, whether or not 32-bit programs start
set -eu

# The emulator as the interpreter of 32-bit x86 programs.  With the
# fix-binary flag the kernel holds it open, and no path lookup happens when
# a 32-bit program starts.
register_qemu() {
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    as_root sh -c "printf '%s' ':qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F' >'$1/register'"
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: this needs root: $*" >&2
        exit 1
    fi
}

installed() {
    case "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" in
        *"install ok installed"*) return 0 ;;
        *) return 1 ;;
    esac
}

missing=""
for package in qemu-user-static wine32:i386; do
    installed "$package" || missing="$missing $package"
done
if [ -n "$missing" ]; then
    echo "Installing the 32-bit emulation's packages:$missing (a few minutes)"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "Adding the i386 architecture to dpkg"
        as_root dpkg --add-architecture i386
    fi
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq >/dev/null
    # shellcheck disable=SC2086
    as_root apt-get install -y -qq --no-install-recommends $missing >/dev/null
    echo "Installed."
fi

if [ "${1:-}" = "--register-in" ]; then
    echo "Registering qemu-i386-static as the interpreter of 32-bit programs in $2"
    register_qemu "$2"
    exit 0
fi

# The 32-bit loader prints its version without touching a prefix.  Without
# QEMU_RESERVED_VA the emulated loader cannot map the address space Wine
# reserves; a kernel that runs 32-bit code itself ignores the variable.
runs_32bit() {
    QEMU_RESERVED_VA=0xffff0000 /usr/lib/wine/wine --version >/dev/null 2>&1
}
runs_32bit && exit 0

# Only here, where 32-bit programs cannot start otherwise: on a kernel with
# 32-bit support this would put every 32-bit program under the emulator.
misc=/proc/sys/fs/binfmt_misc
if [ ! -e "$misc/register" ]; then
    echo "Mounting binfmt_misc on $misc"
    as_root mount -t binfmt_misc binfmt_misc "$misc"
fi
if [ -e "$misc/qemu-i386" ]; then
    echo "Enabling the existing qemu-i386 entry of binfmt_misc"
    as_root sh -c "echo 1 >$misc/qemu-i386"
else
    echo "32-bit programs cannot start here: registering qemu-i386-static as their interpreter (binfmt_misc)"
    register_qemu "$misc"
fi
if ! runs_32bit; then
    echo "error: 32-bit programs still cannot start (/usr/lib/wine/wine --version fails)" >&2
    exit 1
fi
