#!/bin/sh
# The i686 scenarios (the CTest step of make test-i686) with every 32-bit
# process under QEMU, also where the kernel runs 32-bit code itself: in a
# user namespace with a binfmt_misc of its own (Linux 6.7 or later), so
# that nothing else on the machine is emulated.  Needs what make test-i686
# has built and set up; arguments go to ctest (for example -R uninstall).
set -eu
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--inside" ]; then
    exec unshare --user --map-root-user --mount "$0" --inside "$@"
fi
shift
misc=$(mktemp -d)
if ! mount -t binfmt_misc binfmt_misc "$misc"; then
    echo "error: this kernel gives no namespace a binfmt_misc of its own (Linux 6.7 or later does)" >&2
    exit 1
fi
scripts/install-i686-emulation.sh --register-in "$misc"
status=0
xvfb-run -a -s "-screen 0 1024x768x24" ctest --preset win32 "$@" || status=$?
build/win32/wine-run.sh --kill >/dev/null 2>&1 || true
umount "$misc" && rmdir "$misc"
exit $status
