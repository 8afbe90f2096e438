#!/usr/bin/env python3
"""Zentrik's packaged setup as a user meets it, under Wine, one scenario per
run: install through every page, use, reinstall, upgrade, uninstall.

Each scenario runs in a throwaway copy of the test prefix (never the suite's
own), so that what the product leaves behind can be seen: the prefix is
snapshotted before the first installation and after the last removal (the
files under its drive with their sizes and contents; the registry hives as
the Wine server writes them when it ends, without their timestamps), and the
two snapshots must be the same except for the few differences named in
KEPT_ON_PURPOSE, each with its reason.  The steps that touch windows are
product_driver.exe, run inside the copy.

    product_scenarios.py --wine W --wineserver S --suite-prefix P --package DIR
                         --driver EXE --work DIR SCENARIO

Exit code 0 when the scenario passed; 1 with what went wrong on stderr.
"""

import argparse
import hashlib
import os
import pwd
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

# What the scenarios of older systems share with those of the i686 programs
# (no compiled copy of it left in the source tree).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from windows_versions import (RELAY, SHORT_PATH, UNINSTALL_COPY, is_copy_deletion, relay_calls,  # noqa: E402
                              rename_entries as wininit_rename_entries, settings_reg)

# Wine names the Windows user after the Unix one.
USER = pwd.getpwuid(os.getuid()).pw_name

# What Wine itself writes when programs run, and what the uninstaller keeps
# on purpose.  Each entry matches one difference between two snapshots (its
# description, see differences()) and says why it may stay.  Keep the lists
# short and specific: never a whole folder or hive.
WINE_WRITES = [
    (r"value changed: HKLM\\System\\CurrentControlSet\\Control\\Class\\"
     r"\{4D36E968-E325-11CE-BFC1-08002BE10318\}\\0000 DriverDateData",
     "Wine's display driver stamps the display adapter's entry with the time "
     "each session first draws a window"),
    (r"value (added|removed): HKLM\\System\\CurrentControlSet\\Control\\Class\\"
     r"\{4D36E968-E325-11CE-BFC1-08002BE10318\}\\0000 SymbolicLinkValue",
     "the same display driver, linking the adapter's video entry to this key "
     "as a session starts, at times writes the link into the key itself"),
]
KEPT_ON_PURPOSE = WINE_WRITES + [
    (r"file added: C:/users/" + re.escape(USER) + r"/Temp/uns[0-9a-f]{1,4}\.tmp",
     "the uninstaller's copy in the temporary folder, which cannot delete "
     "itself while it runs: it is scheduled for deletion at the next restart"),
    (r"value (added|changed): HKLM\\System\\CurrentControlSet\\Control\\Session Manager "
     r"PendingFileRenameOperations",
     "the deletion of that copy at the next restart"),
]


class Failed(Exception):
    pass


class Vanished(Failed):
    """The driver ended with code 1 but without the line it writes before
    every failure of its own: something outside it ended it.  Wine's server
    ends each program of its prefix so (code 1, not a word) when it shuts
    down or is told to.  That says nothing about the product, so the
    scenario runs once more, from a fresh copy of the prefix; a second such
    end fails it."""


class Skipped(Exception):
    """The scenario cannot run on this machine; the reason is printed."""


# CTest's code for a scenario that was skipped.
SKIPPED = 77


# ---- the Wine prefix ----------------------------------------------------------------------

def unmount_below(folder):
    """Unmounts whatever is mounted below `folder` (a drive of an earlier run)."""
    try:
        with open("/proc/mounts") as mounts:
            points = [line.split()[1] for line in mounts]
    except OSError:
        return
    for point in points:
        point = point.replace("\\040", " ")
        if point.startswith(os.path.abspath(folder) + os.sep):
            subprocess.run(["umount", "-l", point], capture_output=True)


class Prefix:
    """A copy of the test prefix with a Wine server of its own."""

    def __init__(self, args, name):
        self.args = args
        self.root = os.path.abspath(os.path.join(args.work, name, "prefix"))
        # A run that was killed may have left its small drive mounted there.
        unmount_below(os.path.dirname(self.root))
        shutil.rmtree(os.path.dirname(self.root), ignore_errors=True)
        os.makedirs(os.path.dirname(self.root))
        # Copied while no program of this copy runs; the suite's server may
        # still run, but its hive files are whole files at every moment.
        shutil.copytree(args.suite_prefix, self.root, symlinks=True)
        for stale in ("wineserver",):
            path = os.path.join(self.root, stale)
            if os.path.lexists(path):
                os.remove(path)
        # Wine's menu builder mirrors Start-menu shortcuts into the Unix
        # user's desktop menus, outside the prefix: off, so that no run
        # leaves anything in the home folder.  Where 32-bit Wine runs under
        # QEMU, a value it rejects keeps this 64-bit prefix from setting up
        # its 32-bit part, as the tests' Wine runner does.
        self.env = dict(os.environ, WINEPREFIX=self.root, WINEARCH="win64", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d", QEMU_RESERVED_VA="none")

    def drive(self, windows_path):
        """The Unix path of a C: path of this prefix."""
        assert windows_path[:3].upper() == "C:\\"
        return os.path.join(self.root, "drive_c", *windows_path[3:].split("\\"))

    def run(self, *arguments, timeout=240, debug=None):
        """Runs a program of this prefix; its exit code and output.  The
        output goes through a file: the Wine server and the prefix's system
        processes that the program starts outlive it, and a pipe they
        inherited would stay open as long as they run.  `debug` is a
        WINEDEBUG for this run and the programs it starts."""
        env = dict(self.env, WINEDEBUG=debug) if debug else self.env
        with tempfile.TemporaryFile() as output:
            try:
                done = subprocess.run([self.args.wine, *arguments], env=env, stdin=subprocess.DEVNULL,
                                      stdout=output, stderr=subprocess.STDOUT, timeout=timeout)
            except subprocess.TimeoutExpired:
                self.end()
                raise Failed(f"{' '.join(arguments)} did not end within {timeout} s")
            output.seek(0)
            return done.returncode, output.read().decode(errors="replace")

    def drive_step(self, *arguments, debug=None):
        """One step of product_driver; fails the scenario when it fails.
        Returns the step's output."""
        code, output = self.run(windows_name(self.args.driver), *arguments, debug=debug)
        # Wine's own trace lines are kept for the caller, not shown.
        sys.stdout.write("".join(line for line in output.splitlines(keepends=True)
                                 if not re.match(r"[0-9a-f]{4}:(Call|Ret|Starting|trace:)", line)))
        if code != 0:
            if code == 1 and not re.search(r"^product_driver ", output, re.MULTILINE):
                raise Vanished(f"step {' '.join(arguments)} ended with {code} without a word from the driver")
            raise Failed(f"step {' '.join(arguments)} failed ({code})")
        return output

    def end(self):
        """Ends this prefix's server and programs; the server writes the hives."""
        subprocess.run([self.args.wineserver, "-k"], env=self.env, capture_output=True)
        subprocess.run([self.args.wineserver, "-w"], env=self.env, capture_output=True, timeout=60)

    def remove(self):
        self.end()
        if self.args.keep:
            print(f"kept for a look: {self.root}")
            return
        shutil.rmtree(os.path.dirname(self.root), ignore_errors=True)


def windows_name(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# ---- snapshots ----------------------------------------------------------------------------

def file_snapshot(prefix):
    """{"C:/path": ("dir",) | ("file", size, sha1) | ("link", target)} of the drive."""
    top = os.path.join(prefix.root, "drive_c")
    found = {}
    for folder, dirs, files in os.walk(top):
        for name in dirs + files:
            path = os.path.join(folder, name)
            key = "C:/" + os.path.relpath(path, top)
            if os.path.islink(path):
                found[key] = ("link", os.readlink(path))
                if name in dirs:
                    dirs.remove(name)
            elif os.path.isdir(path):
                found[key] = ("dir",)
            else:
                digest = hashlib.sha1()
                with open(path, "rb") as stream:
                    for block in iter(lambda: stream.read(1 << 20), b""):
                        digest.update(block)
                found[key] = ("file", os.path.getsize(path), digest.hexdigest())
    return found


HIVES = {"system.reg": "HKLM", "user.reg": "HKCU", "userdef.reg": "HKU\\.Default"}


def read_hive(path, root):
    """{key: {value name: data}} of a hive file, without Wine's timestamps."""
    keys = {}
    values = None
    with open(path, encoding="utf-8", errors="surrogateescape") as stream:
        text = stream.read()
    # Long hexadecimal values go on over lines that end with a backslash.
    text = re.sub(r"\\\n\s*", "", text)
    for line in text.split("\n"):
        if line.startswith("["):
            header = re.match(r"\[(.*)\](?: \d+)?$", line)
            name = root + "\\" + header.group(1).replace("\\\\", "\\")
            values = keys.setdefault(name, {})
        elif values is None or not line or line.startswith("#time="):
            continue
        elif line.startswith("@="):
            values["@"] = line[2:]
        elif line.startswith('"'):
            match = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)$', line)
            values[match.group(1).replace("\\\\", "\\")] = match.group(2)
        else:
            values[line] = ""  # #class=, #link and the like: kept as they stand
    return keys


def registry_snapshot(prefix):
    registry = {}
    for hive, root in HIVES.items():
        registry.update(read_hive(os.path.join(prefix.root, hive), root))
    return registry


def snapshot(prefix):
    """The prefix at rest: its server ended, so the hives are written."""
    prefix.end()
    return file_snapshot(prefix), registry_snapshot(prefix)


def differences(before, after):
    """One description per difference, e.g. "file added: C:/x" or
    "value changed: HKLM\\Software\\Key Name"."""
    found = []
    files_before, registry_before = before
    files_after, registry_after = after
    for path in sorted(set(files_before) | set(files_after)):
        old, new = files_before.get(path), files_after.get(path)
        if old == new:
            continue
        kind = (new or old)[0]
        change = "added" if old is None else "removed" if new is None else "changed"
        found.append(f"{kind} {change}: {path}")
    for key in sorted(set(registry_before) | set(registry_after)):
        old, new = registry_before.get(key), registry_after.get(key)
        if old is None or new is None:
            found.append(f"key {'added' if old is None else 'removed'}: {key}")
        old, new = old or {}, new or {}
        for name in sorted(set(old) | set(new)):
            if old.get(name) != new.get(name):
                change = "added" if name not in old else "removed" if name not in new else "changed"
                found.append(f"value {change}: {key} {name}")
    return found


def expect_same(before, after, what, kept=KEPT_ON_PURPOSE):
    """Fails unless every difference is one kept on purpose, and unless each
    uninstaller copy left in the temporary folder goes at the restart."""
    pending = after[1].get("HKLM\\System\\CurrentControlSet\\Control\\Session Manager", {}).get(
        "PendingFileRenameOperations", "")
    # REG_MULTI_SZ, as Wine writes it: str(7):"text" or hex(7): UTF-16 bytes.
    kind, _, data = pending.partition(":")
    if kind == "hex(7)":
        data = bytes(int(b, 16) for b in re.findall(r"[0-9a-f]{2}", data)).decode("utf-16-le", "replace")
    pending = data.replace("\\\\", "\\").lower()
    for path in after[0]:
        if path not in before[0] and re.fullmatch(r"C:/users/[^/]+/Temp/uns[0-9a-f]+\.tmp", path):
            if path[3:].replace("/", "\\").lower() not in pending:
                raise Failed(f"{what}: {path} stays without being scheduled for deletion at the restart "
                             f"(pending: {pending})")
    unexplained = []
    for difference in differences(before, after):
        reasons = [reason for pattern, reason in kept if re.fullmatch(pattern, difference)]
        if reasons:
            print(f"{what}: kept on purpose: {difference} ({reasons[0]})")
        else:
            unexplained.append(difference)
    if unexplained:
        raise Failed(f"{what}: the prefix differs where nothing may stay:\n  " + "\n  ".join(unexplained))


# ---- the product --------------------------------------------------------------------------

APP_DIR = "C:\\Program Files\\Orlenta\\Zentrik"
PROGRAMS = f"C:\\users\\{USER}\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
APP_FILES = ["Zentrik.exe", "orlenta_logo.gif", "corenogap.gif", "uninstall.exe", "Readme.txt", "License.rtf",
             "setup.log"]
SHORTCUTS = ["Zentrik.lnk", "Read Me.lnk", "Uninstall Zentrik.lnk", "Orlenta on the Web.url"]


def expect_installed(prefix, app_dir=APP_DIR, group="Zentrik", staging=None):
    """The application files, the shortcuts and the registry values are there;
    with `staging`, each application file is the staged one."""
    missing = [name for name in APP_FILES if not os.path.isfile(prefix.drive(app_dir + "\\" + name))]
    missing += [name for name in SHORTCUTS if not os.path.isfile(prefix.drive(f"{PROGRAMS}\\{group}\\{name}"))]
    if missing:
        raise Failed(f"not installed in {app_dir} or the group {group}: {', '.join(missing)}")
    if staging:
        for name in APP_FILES[:-1]:
            with open(prefix.drive(app_dir + "\\" + name), "rb") as a, open(os.path.join(staging, name), "rb") as b:
                if a.read() != b.read():
                    raise Failed(f"{name} in {app_dir} is not the packed one")
    prefix.end()  # the server writes the hives
    registry = registry_snapshot(prefix)
    values = registry.get("HKLM\\Software\\Orlenta\\Zentrik", {})
    wanted = {"qndAppDir": app_dir, "AppDir": app_dir, "AppShortcutFolder": group}
    for name, value in wanted.items():
        if values.get(name) != '"' + value.replace("\\", "\\\\") + '"':
            raise Failed(f"HKLM\\Software\\Orlenta\\Zentrik {name} is {values.get(name)}, not {value}")
    uninstall = registry.get("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zentrik", {})
    if uninstall.get("UninstallString") != '"\\"' + (app_dir + "\\uninstall.exe").replace("\\", "\\\\") + '\\""':
        raise Failed(f"the uninstall registration is {uninstall}")
    return registry


def shortcut(name, group="Zentrik"):
    return f"{PROGRAMS}\\{group}\\{name}"


def start(args, name):
    prefix = Prefix(args, name)
    # Wine's first run in a copy settles what it writes once per prefix.
    prefix.run("cmd", "/c", "exit")
    return prefix


def round_trip(args, silent):
    prefix = start(args, "round-trip-silent" if silent else "round-trip")
    try:
        before = snapshot(prefix)
        prefix.drive_step("install", windows_name(args.package))
        expect_installed(prefix, staging=args.package + "-staging")
        prefix.drive_step("use", shortcut("Zentrik.lnk"))
        if silent:
            prefix.drive_step("uninstall-silent")
        else:
            prefix.drive_step("uninstall", shortcut("Uninstall Zentrik.lnk"))
        expect_same(before, snapshot(prefix), "install, use, uninstall")
    finally:
        prefix.remove()


def reinstall(args, answer):
    prefix = start(args, "reinstall-" + answer)
    try:
        before = snapshot(prefix)
        folder, group = "C:\\Tools\\Zentrik", "Orlenta Zentrik"
        prefix.drive_step("install", windows_name(args.package), "--dir", folder, "--group", group)
        expect_installed(prefix, folder, group)
        installed = snapshot(prefix)
        if answer == "yes":
            # The earlier uninstaller removes everything; setup ends.
            prefix.drive_step("install", windows_name(args.package), "--reinstall", "yes")
            expect_same(before, snapshot(prefix), "reinstall, Yes")
        elif answer == "cancel":
            prefix.drive_step("install", windows_name(args.package), "--reinstall", "cancel")
            expect_same(installed, snapshot(prefix), "reinstall, Cancel", kept=WINE_WRITES)
            prefix.drive_step("uninstall-silent")
            expect_same(before, snapshot(prefix), "reinstall, Cancel, then uninstall")
        elif answer == "no":
            # The earlier folder and group are offered; the setup installs
            # over them, and one removal takes away what both created.
            prefix.drive_step("install", windows_name(args.package), "--reinstall", "no",
                              "--expect-dir", folder, "--expect-group", group)
            expect_installed(prefix, folder, group)
            prefix.drive_step("uninstall", shortcut("Uninstall Zentrik.lnk", group))
            expect_same(before, snapshot(prefix), "reinstall, No, then uninstall")
        else:
            # Another folder chosen after the earlier one was offered: the
            # registration points at the new installation, whose removal
            # must take away the earlier one too.
            other = "C:\\Program Files\\Zentrik Elsewhere"
            prefix.drive_step("install", windows_name(args.package), "--reinstall", "no",
                              "--expect-dir", folder, "--dir", other, "--expect-group", group)
            expect_installed(prefix, other, group)
            prefix.drive_step("uninstall", shortcut("Uninstall Zentrik.lnk", group))
            expect_same(before, snapshot(prefix), "reinstall, No, another folder, then uninstall")
    finally:
        prefix.remove()


def newer_program(path, version):
    """Gives the program's version resource the version (a, b, c, d): its
    fixed file and product version and its version texts "3.0.1"."""
    with open(path, "rb") as stream:
        data = bytearray(stream.read())
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        raise Failed(f"{path} has no version resource")
    old = struct.unpack_from("<IIII", data, at + 8)
    ms, ls = (version[0] << 16) | version[1], (version[2] << 16) | version[3]
    if (ms << 32 | ls) <= (old[0] << 32 | old[1]):
        raise Failed(f"{path} is already version {old}")
    struct.pack_into("<IIII", data, at + 8, ms, ls, ms, ls)
    text = f"{version[0]}.{version[1]}.{version[2]}"
    data = data.replace("3.0.1\0".encode("utf-16-le"), (text + "\0").encode("utf-16-le"))
    with open(path, "wb") as stream:
        stream.write(data)


def newer_package(args, prefix):
    """The package again with Zentrik.exe 3.0.2 (same file time, so only the
    version makes it newer) and the product version 3.0.2."""
    package = os.path.join(os.path.dirname(prefix.root), "package-3.0.2")
    staging = package + "-staging"
    shutil.copytree(args.package, package)
    shutil.copytree(args.package + "-staging", staging)
    os.remove(os.path.join(package, "setup.zip"))
    newer_program(os.path.join(staging, "Zentrik.exe"), (3, 0, 2, 0))
    original = os.stat(os.path.join(args.package + "-staging", "Zentrik.exe"))
    os.utime(os.path.join(staging, "Zentrik.exe"), ns=(original.st_atime_ns, original.st_mtime_ns))
    script = os.path.join(package, "Setup.ini")
    with open(script, "rb") as stream:
        text = stream.read()
    with open(script, "wb") as stream:
        stream.write(text.replace(b"ProductVersion=3.0.1", b"ProductVersion=3.0.2"))
    code, output = prefix.run(windows_name(args.setuppack), "--strict", windows_name(script), windows_name(staging),
                              windows_name(os.path.join(package, "setup.zip")))
    if code != 0:
        raise Failed(f"the newer package was not packed:\n{output}")
    return package, staging


def package_with(args, prefix, name, **keys):
    """A copy of the package whose Setup.ini has the given keys changed."""
    package = os.path.join(os.path.dirname(prefix.root), name)
    shutil.copytree(args.package, package)
    script = os.path.join(package, "Setup.ini")
    with open(script, "rb") as stream:
        lines = stream.read().split(b"\r\n")
    for key, value in keys.items():
        at = [i for i, line in enumerate(lines) if line.startswith(key.encode() + b"=")]
        if len(at) != 1:
            raise Failed(f"Setup.ini has no one line {key}=")
        lines[at[0]] = f"{key}={value}".encode()
    with open(script, "wb") as stream:
        stream.write(b"\r\n".join(lines))
    return package


def files_below(top):
    """{relative path: bytes} of every file below `top`."""
    found = {}
    for folder, _, files in os.walk(top):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as stream:
                found[os.path.relpath(path, top)] = stream.read()
    return found


class SmallDrive:
    """A tmpfs of `kilobytes` mounted below the prefix's folder and linked as
    drive R: of the prefix: a real disk that fills up.  Needs root."""

    LETTER = "r:"

    def __init__(self, prefix, kilobytes):
        if os.geteuid() != 0:
            raise Skipped("mounting a small drive needs root")
        self.prefix = prefix
        self.mount = os.path.join(os.path.dirname(prefix.root), "small-drive")
        os.makedirs(self.mount)
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={kilobytes}k", "tmpfs", self.mount],
                              capture_output=True, text=True)
        if done.returncode != 0:
            os.rmdir(self.mount)
            raise Skipped(f"mounting a tmpfs was refused: {done.stderr.strip()}")
        link = os.path.join(prefix.root, "dosdevices", self.LETTER)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(self.mount, link)

    def unmount(self):
        self.prefix.end()
        subprocess.run(["umount", "-l", self.mount], capture_output=True)
        os.remove(os.path.join(self.prefix.root, "dosdevices", self.LETTER))


def full_drive(args, wizard):
    """An installation onto a drive that fills up part-way: the program does
    not fit, the rest does.  Nothing half-written stays, the setup says what
    it could not install (error.log, exit code 1, in the wizard a box at the
    end of the process page), and the uninstaller it leaves takes away the
    rest, so that the drive is empty again."""
    prefix = start(args, "full-drive-" + ("wizard" if wizard else "express"))
    drive = None
    try:
        staging = args.package + "-staging"
        sizes = {name: os.path.getsize(os.path.join(staging, name)) for name in APP_FILES[:-1]}
        # Room for every file but the program (tmpfs counts whole pages),
        # the folders and the two logs.
        kilobytes = sum((size + 4095) // 4096 * 4 for name, size in sizes.items() if name != "Zentrik.exe") + 64
        if kilobytes * 1024 >= sizes["Zentrik.exe"]:
            raise Failed(f"Zentrik.exe ({sizes['Zentrik.exe']} bytes) would fit on a drive of {kilobytes} KB")
        drive = SmallDrive(prefix, kilobytes)
        folder = "R:\\Orlenta\\Zentrik"
        before = snapshot(prefix)
        program = f"Cannot install file: {folder}\\Zentrik.exe ("
        if wizard:
            package = package_with(args, prefix, "package-small", RequiredDiskSpace="0")
            prefix.drive_step("install", windows_name(package), "--dir", folder, "--problems", program,
                              "--expect-code", "1")
        else:
            # Too little room for what the setup says it needs: refused at
            # once, with the target page's texts, before anything is made.
            refused = package_with(args, prefix, "package-refused", SetupType="1", DefaultInstallationPath=folder,
                                   RequiredDiskSpace=str(kilobytes * 4))
            prefix.drive_step("install", windows_name(refused), "--express", "--box", "Space required:",
                              "--expect-code", "-1")
            if files_below(drive.mount) or os.listdir(drive.mount):
                raise Failed("the refused setup wrote to the drive")
            package = package_with(args, prefix, "package-small", SetupType="1", DefaultInstallationPath=folder,
                                   RequiredDiskSpace="0")
            prefix.drive_step("install", windows_name(package), "--express", "--expect-code", "1")
        installed = files_below(drive.mount)
        error_log = installed.get(os.path.join("Orlenta", "Zentrik", "error.log"), b"").decode(errors="replace")
        print(f"error.log: {error_log.strip()}")
        if program not in error_log:
            raise Failed(f"error.log does not name the program: {error_log!r}")
        for path, data in installed.items():
            name = os.path.basename(path)
            if name in ("error.log", "setup.log"):
                continue
            with open(os.path.join(staging, name), "rb") as stream:
                if stream.read() != data:
                    raise Failed(f"{path} on the full drive is not the packed file (half written?)")
        if "Zentrik.exe" in {os.path.basename(path) for path in installed}:
            raise Failed("the program that did not fit is on the drive")
        prefix.drive_step("uninstall-silent")
        left = [os.path.join(folder, name) for folder, dirs, files in os.walk(drive.mount) for name in dirs + files]
        if left:
            raise Failed("the uninstaller left on the drive: " + ", ".join(left))
        expect_same(before, snapshot(prefix), "a full drive, then uninstall")
    finally:
        if drive:
            drive.unmount()
        prefix.remove()


def log_unwritable(args):
    """setup.log cannot be written (its new file's name is taken by a folder):
    without it nothing could remove the installation, so the setup takes away
    what it made, says so and ends with -1."""
    prefix = start(args, "log-unwritable")
    try:
        folder = "C:\\Tools\\Zentrik"
        os.makedirs(prefix.drive(folder + "\\setup.log.new"))
        before = snapshot(prefix)
        package = package_with(args, prefix, "package-express", SetupType="1", DefaultInstallationPath=folder)
        prefix.drive_step("install", windows_name(package), "--express", "--box",
                          f'"{folder}\\setup.log"', "--expect-code", "-1")
        expect_same(before, snapshot(prefix), "a log that cannot be written", kept=WINE_WRITES)
    finally:
        prefix.remove()


def upgrade(args):
    prefix = start(args, "upgrade")
    try:
        package, staging = newer_package(args, prefix)
        before = snapshot(prefix)
        prefix.drive_step("install", windows_name(args.package))
        prefix.drive_step("install", windows_name(package), "--reinstall", "no",
                          "--expect-dir", APP_DIR, "--expect-group", "Zentrik")
        registry = expect_installed(prefix, staging=staging)
        version = registry.get("HKLM\\Software\\Orlenta\\Zentrik", {}).get("Version")
        if version != '"3.0.2"':
            raise Failed(f"the registered version is {version}, not 3.0.2")
        prefix.drive_step("use", shortcut("Zentrik.lnk"))
        prefix.drive_step("uninstall", shortcut("Uninstall Zentrik.lnk"))
        expect_same(before, snapshot(prefix), "install, upgrade, uninstall")
    finally:
        prefix.remove()


# ---- each system's path -------------------------------------------------------------------

# The systems the programs are for, as Wine's version setting names them,
# with their family, which decides the paths: WinInit.ini or delayed moves
# for files in use, and the per-user shell folders standing in for the
# common ones on 95, 98 and ME; and the common-controls call setup.exe
# makes there (only the original Windows 95 lacks InitCommonControlsEx).
VERSIONS = [
    ("win95", "9x", "InitCommonControls"),
    ("win98", "9x", "InitCommonControlsEx"),
    ("winme", "9x", "InitCommonControlsEx"),
    ("nt40", "NT", "InitCommonControlsEx"),
    ("win2k", "NT", "InitCommonControlsEx"),
    ("winxp", "NT", "InitCommonControlsEx"),
]
# The calls each program makes on every system: a silent removal shows no
# window, so the uninstaller loads no common controls at all.
COMMON_CONTROLS = {"Zentrik.exe": ["InitCommonControlsEx"], "uninstall.exe /s": []}

# A file the table's setup installs over while another program holds it
# open: long names on its way, so that its short name differs.
HELD = "C:\\Program Files\\Common Files\\Orlenta Check.txt"
COMMON_PROGRAMS = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"

VERSION_TABLE_KEPT = WINE_WRITES + [
    (r"(key added: HKCU\\Software\\Wine|value (added|changed): HKCU\\Software\\Wine Version)",
     "the table's own version setting"),
    (r"(key added: HKCU\\Software\\Wine\\Debug|"
     r"value added: HKCU\\Software\\Wine\\Debug Relay(Include|FromInclude))",
     "the table's own relay trace settings"),
    (r"file (added|changed): C:/windows/wininit\.bak",
     "Windows 95, 98 and ME keep the WinInit.ini they last carried out as WinInit.bak"),
]


def express_package(args, prefix):
    """The package as an express setup whose shortcuts go to the common
    program group, with one more record: the readme also to HELD."""
    package = os.path.join(os.path.dirname(prefix.root), "package-express")
    shutil.copytree(args.package, package)
    script = os.path.join(package, "Setup.ini")
    with open(script, "rb") as stream:
        text = stream.read()
    changes = [(b"SetupType=0", b"SetupType=1"),
               (b"s,%AppSCFolder%", b"s,%CommonAppSCFolder%"),
               (b"i,%AppSCFolder%", b"i,%CommonAppSCFolder%"),
               (b"6,License.rtf,%AppDir%\\License.rtf,0,0\r\n",
                b"6,License.rtf,%AppDir%\\License.rtf,0,0\r\n7,Readme.txt,%CommonFiles%\\Orlenta Check.txt,0,0\r\n")]
    for old, new in changes:
        if old not in text:
            raise Failed(f"the package's Setup.ini has no {old!r}")
        text = text.replace(old, new)
    with open(script, "wb") as stream:
        stream.write(text)
    return package


def pending_renames(prefix):
    """PendingFileRenameOperations as (from, to) pairs, lower case; the
    prefix's server must have ended."""
    value = registry_snapshot(prefix).get("HKLM\\System\\CurrentControlSet\\Control\\Session Manager", {}).get(
        "PendingFileRenameOperations", "")
    kind, _, data = value.partition(":")
    if kind == "hex(7)":
        data = bytes(int(b, 16) for b in re.findall(r"[0-9a-f]{2}", data)).decode("utf-16-le", "replace")
    else:
        # str(7):"..." with the hive file's escapes.
        data = re.sub(r"\\(.)", lambda m: "\0" if m.group(1) == "0" else m.group(1), data.strip('"'))
    items = [item.lower() for item in data.split("\0")]
    pairs = list(zip(items[0::2], items[1::2]))
    return [pair for pair in pairs if pair != ("", "")]


def rename_entries(prefix):
    """The [Rename] lines of WinInit.ini in the Windows folder; None when
    there is no WinInit.ini."""
    return wininit_rename_entries(prefix.drive("C:\\windows"))


def restart(prefix):
    """What a restart does to files: Wine's boot carries out WinInit.ini and
    the pending renames."""
    prefix.end()
    code, output = prefix.run("wineboot", "-r")
    if code != 0:
        raise Failed(f"wineboot -r failed ({code}): {output}")
    prefix.end()


def version_round(args, prefix, package, initial, version, family, setup_call):
    """One system: an express installation over a file in use, a restart,
    a design made with the installed program, a silent removal, a restart;
    each program on that system's path, and the prefix as it was."""
    nine_x = family == "9x"
    settings = os.path.join(os.path.dirname(prefix.root), "version.reg")
    with open(settings, "w", encoding="ascii", newline="\r\n") as stream:
        stream.write(settings_reg(version))
    code, output = prefix.run("regedit", "/S", windows_name(settings))
    if code != 0:
        raise Failed(f"the version setting was not taken ({code}): {output}")
    staged_readme = os.path.join(args.package + "-staging", "Readme.txt")
    with open(prefix.drive(HELD), "wb") as stream:
        stream.write(b"an earlier readme\r\n")

    calls = relay_calls(prefix.drive_step("install-express", windows_name(package), "--hold", HELD, debug=RELAY))
    print(f"{version}: setup.exe calls {calls}")
    if calls != [setup_call]:
        raise Failed(f"setup.exe's common controls: {calls}, expected {[setup_call]}")
    prefix.end()
    entries, pending = rename_entries(prefix), pending_renames(prefix)
    if nine_x:
        if pending or not entries or len(entries) != 1:
            raise Failed(f"the file in use: WinInit.ini {entries}, pending renames {pending}; "
                         "expected one WinInit.ini entry")
        target, new_copy = entries[0]
        print(f"{version}: the file in use: WinInit.ini [Rename] {target}={new_copy}")
        if not (re.fullmatch(SHORT_PATH, target) and re.fullmatch(SHORT_PATH, new_copy)):
            raise Failed(f"the WinInit.ini entry {target}={new_copy} is not in short names")
    else:
        if entries is not None or len(pending) != 1 or pending[0][1] != "!\\??\\" + HELD.lower():
            raise Failed(f"the file in use: WinInit.ini {entries}, pending renames {pending}; "
                         "expected one delayed move onto it")
        print(f"{version}: the file in use: pending rename {pending[0][0]} -> {pending[0][1]}")
    with open(prefix.drive(HELD), "rb") as held:
        if held.read() != b"an earlier readme\r\n":
            raise Failed("the file in use was replaced before the restart")
    # 95, 98 and ME have no common program group: the user's stands in.
    group = (PROGRAMS if nine_x else COMMON_PROGRAMS) + "\\Zentrik"
    other = (COMMON_PROGRAMS if nine_x else PROGRAMS) + "\\Zentrik"
    missing = [name for name in SHORTCUTS if not os.path.isfile(prefix.drive(group + "\\" + name))]
    if missing or os.path.exists(prefix.drive(other)):
        raise Failed(f"shortcuts missing from {group}: {missing}; {other} exists: {os.path.exists(prefix.drive(other))}")

    restart(prefix)
    with open(prefix.drive(HELD), "rb") as held, open(staged_readme, "rb") as staged:
        if held.read() != staged.read():
            raise Failed("the restart did not put the new file in place of the one in use")
    if rename_entries(prefix) is not None or pending_renames(prefix):
        raise Failed("the restart left renames waiting")

    calls = relay_calls(prefix.drive_step("use", group + "\\Zentrik.lnk", debug=RELAY))
    print(f"{version}: Zentrik.exe calls {calls}")
    if calls != COMMON_CONTROLS["Zentrik.exe"]:
        raise Failed(f"Zentrik.exe's common controls: {calls}")
    calls = relay_calls(prefix.drive_step("uninstall-silent", debug=RELAY))
    print(f"{version}: uninstall.exe calls {calls}")
    if calls != COMMON_CONTROLS["uninstall.exe /s"]:
        raise Failed(f"uninstall.exe /s's common controls: {calls}, expected none")
    prefix.end()
    # The uninstaller's copy in the temporary folder goes at the restart.
    entries, pending = rename_entries(prefix), pending_renames(prefix)
    if nine_x:
        if pending or not entries or len(entries) != 1 or not is_copy_deletion(entries[0]):
            raise Failed(f"the uninstaller's copy: WinInit.ini {entries}, pending renames {pending}; "
                         "expected one NUL= entry in short names")
    elif (entries is not None or len(pending) != 1 or pending[0][1]
          or not re.search(r"\\" + UNINSTALL_COPY + "$", pending[0][0])):
        raise Failed(f"the uninstaller's copy: WinInit.ini {entries}, pending renames {pending}; "
                     "expected its deletion")
    print(f"{version}: the uninstaller's copy: " + (f"WinInit.ini [Rename] {entries[0][0]}={entries[0][1]}" if nine_x
                                                     else f"pending deletion of {pending[0][0]}"))
    restart(prefix)
    expect_same(initial, snapshot(prefix), f"{version}: install, restart, use, uninstall, restart",
                kept=VERSION_TABLE_KEPT)


def windows_versions(args):
    prefix = start(args, "windows-versions")
    try:
        package = express_package(args, prefix)
        initial = snapshot(prefix)
        # One after the other: each begins where the one before ended, as
        # before the first installation.  What a failed one leaves would
        # fail the rest, so the first failure ends the table.
        for version, family, setup_call in VERSIONS:
            started = time.monotonic()
            try:
                version_round(args, prefix, package, initial, version, family, setup_call)
            except Failed as failure:
                raise Failed(f"{version}: {failure}")
            print(f"{version}: the {family} path, passed in {time.monotonic() - started:.0f} s", flush=True)
    finally:
        prefix.remove()


SCENARIOS = {
    "RoundTrip": lambda args: round_trip(args, silent=False),
    "RoundTripSilent": lambda args: round_trip(args, silent=True),
    "ReinstallYes": lambda args: reinstall(args, "yes"),
    "ReinstallNo": lambda args: reinstall(args, "no"),
    "ReinstallCancel": lambda args: reinstall(args, "cancel"),
    "ReinstallNoOtherFolder": lambda args: reinstall(args, "no-other"),
    "Upgrade": upgrade,
    "FullDriveExpress": lambda args: full_drive(args, wizard=False),
    "FullDriveWizard": lambda args: full_drive(args, wizard=True),
    "LogUnwritable": log_unwritable,
    "WindowsVersions": windows_versions,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for option in ("--wine", "--wineserver", "--suite-prefix", "--package", "--driver", "--setuppack", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--keep", action="store_true", help="leave the prefix copy in place afterwards")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("no X display for Wine (DISPLAY is not set); run under xvfb-run", file=sys.stderr)
        return 1
    started = time.monotonic()
    try:
        try:
            SCENARIOS[args.scenario](args)
        except Vanished as failure:
            print(f"{args.scenario}: {failure}; once more, from a fresh copy of the prefix", flush=True)
            SCENARIOS[args.scenario](args)
    except Failed as failure:
        print(f"{args.scenario}: {failure}", file=sys.stderr)
        return 1
    except Skipped as reason:
        print(f"{args.scenario}: skipped: {reason}")
        return SKIPPED
    print(f"{args.scenario}: passed in {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
