#!/bin/bash
# Runs make targets of the committed HEAD on a bare Debian 12: a minimal root
# made with debootstrap, plus make, git, g++ and cmake and nothing else, in a
# chroot.  It shows what a newcomer's machine lacks that this one happens to
# have (a package missing from scripts/install-deps.sh, say).
#
#   scripts/bare-debian-check.sh                 # make run, then make test
#   scripts/bare-debian-check.sh "test"          # other targets, in order
#
# Needs root, network access to the Debian mirror, and a few GB in the work
# folder (BARE_DEBIAN_DIR, default /tmp/zentrik-bare-debian).  The base root
# is made once and kept there as base.tgz (about 5 minutes); every run
# starts from a fresh copy of it and a fresh clone of HEAD, so uncommitted
# changes are not part of the check.  The whole output goes to run.log in
# the work folder; the exit status is make's.
set -uo pipefail

targets=${1:-run test}
work=${BARE_DEBIAN_DIR:-/tmp/zentrik-bare-debian}
base=$work/base.tgz
root=$work/root
log=$work/run.log

fail() { echo "bare-debian-check: $*" >&2; exit 2; }

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mounts)"
src=$(git rev-parse --show-toplevel 2>/dev/null) || fail "run it inside the repository"
commit=$(git -C "$src" rev-parse HEAD) || fail "the repository has no commit"
if [ -n "$(git -C "$src" status --porcelain --untracked-files=no)" ]; then
    echo "bare-debian-check: uncommitted changes are not checked; checking $commit" >&2
fi
mkdir -p "$work" || fail "cannot make $work"

# Only one check at a time uses the work folder.
exec 8>"$work.lock"
flock -n 8 || fail "another check is running in $work"

# Everything mounted below the root, deepest first.
mounts_below_root() { findmnt -rn -o TARGET | grep -F "$root/" | sort -r; }

# Ends what still runs inside the root (a lingering Wine server, Xvfb) and
# unmounts; the root's folders are deleted only once nothing is mounted there,
# since /dev and /sys of this machine are bound into it.
release_root() {
    local pid
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    local target
    for target in $(mounts_below_root); do umount "$target" 2>/dev/null || umount -l "$target"; done
}
remove_root() {
    release_root
    [ -z "$(mounts_below_root)" ] || fail "still mounted below $root; not deleting it"
    rm -rf "$root"
}
trap release_root EXIT
trap 'exit 130' INT TERM HUP  # through the EXIT trap

# The mirror this machine uses.
mirror=$(grep -m1 -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}')
[ -n "$mirror" ] || mirror=$(grep -m1 -h '^deb ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}')
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian

if [ ! -f "$base" ]; then
    command -v debootstrap >/dev/null ||
        { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null; } ||
        fail "cannot install debootstrap"
    echo "Making the bare Debian 12 root (once)..."
    remove_root
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        fail "debootstrap failed (see $work/debootstrap.log)"
    if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
        cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" && rm -f "$root/etc/apt/sources.list"
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
    chroot "$root" bash -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq make git g++ cmake ca-certificates >/dev/null' ||
        fail "installing make, git, g++ and cmake into the root failed"
    { tar -C "$root" -czf "$base.part" . && mv "$base.part" "$base"; } || fail "cannot save $base"
fi

remove_root
{ mkdir -p "$root" && tar -C "$root" -xzf "$base"; } || fail "cannot unpack $base"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
mount -t proc proc "$root/proc" || fail "cannot mount /proc in the root"
# Slave copies: unmounting them later cannot reach this machine's own mounts.
for dir in sys dev; do
    { mount --rbind "/$dir" "$root/$dir" && mount --make-rslave "$root/$dir"; } || fail "cannot bind /$dir into the root"
done

{ git clone -q "$src" "$root/src" && git -C "$root/src" checkout -q --detach "$commit"; } ||
    fail "cannot clone $commit"

echo "bare Debian 12: make $targets at $commit (log: $log)"
start=$(date +%s)
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 bash -c "cd /src && make $targets" >"$log" 2>&1 </dev/null
status=$?
echo "bare Debian 12: make $targets exit $status in $(($(date +%s) - start))s"
tail -n 15 "$log"
exit $status
