#!/usr/bin/env python3
"""The installer's speed on a payload of many files under Wine: a benchmark
that prints figures and judges nothing.

Makes (once, from a seed) a payload of 200 files, 50 MiB in 12 folders:
half text of words (deflates about 3:1), half random bytes (does not
deflate), from 551 bytes to 4.4 MiB.  Packs it with setuppack into a setup
folder with one file record per file (and uninstall.exe), set to the
express setup.  Then, in a throwaway copy of the test prefix with its Wine
server kept running (warm), times in turns:
  - a trivial program's run (Wine's own start and end);
  - the express setup, start to exit; less the mandated 50 ms pause per
    record and Wine's start, the setup's own time;
  - `uninstall.exe /s` started from the installation folder, until its
    helper copy has removed the folder; less Wine's start.

With --other FOLDER (or INSTALLER_BENCH_OTHER in the environment) the
setup.exe and uninstall.exe in that folder, another build (for example the
one before a change), get a setup folder of their own and are timed in the
same turns, so that both see the same load.

    installer_bench.py --wine W --wineserver S --suite-prefix P --setup EXE --uninstall EXE
                       --setuppack EXE --wine-run SH --driver EXE --work DIR [--strip STRIP] [--runs N]
                       --languages DIR [--other FOLDER]
"""

import argparse
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import product_bench  # noqa: E402
import product_scenarios as scenarios  # noqa: E402

SEED = 20261213
FILES = 200
FOLDERS = 12
TOTAL = 50 << 20
SMALLEST = 551
LARGEST = int(4.4 * (1 << 20))
MiB = 1 << 20
APP_DIR = "C:\\Program Files\\Bench\\Payload"
PAYLOAD_VERSION = "1"  # part of the payload folder's name: a change makes it anew


def payload_sizes(rng):
    """FILES sizes from SMALLEST to LARGEST adding up to TOTAL: the two
    ends, and between them sizes spread evenly on a logarithmic scale,
    scaled to the total."""
    drawn = [SMALLEST * (LARGEST / SMALLEST) ** rng.random() for _ in range(FILES - 2)]
    rest = TOTAL - SMALLEST - LARGEST
    scale = rest / sum(drawn)
    sizes = [min(LARGEST - 1, max(SMALLEST + 1, int(size * scale))) for size in drawn]
    # The rounding's remainder goes to the files with room for it.
    left = rest - sum(sizes)
    for i in range(len(sizes)):
        if left == 0:
            break
        change = max(SMALLEST + 1 - sizes[i], min(LARGEST - 1 - sizes[i], left))
        sizes[i] += change
        left -= change
    sizes = [SMALLEST, LARGEST] + sizes
    rng.shuffle(sizes)
    return sizes


def make_payload(folder):
    """The payload's files under `folder`; their names relative to it, in
    record order.  The same seed gives the same bytes."""
    rng = random.Random(SEED)
    words = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))) for _ in range(256)]
    words[10] = b"\r\n"
    names = []
    for n, size in enumerate(payload_sizes(rng)):
        kind = "text" if n % 2 == 0 else "random"
        if kind == "random":
            data = rng.randbytes(size)
        else:
            data = b" ".join(words[b] for b in rng.randbytes(size // 3 + 8))[:size]
        name = "folder%02d/%03d_%s.%s" % (n % FOLDERS, n, kind, "txt" if kind == "text" else "bin")
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as stream:
            stream.write(data)
        # One time for all: the same payload packs to the same archive.
        os.utime(path, (1_700_000_000, 1_700_000_000))
        names.append(name)
    return names


def setup_script(names):
    lines = ["[GENERAL_INFO]", "ProductName=Payload Bench", "CompanyName=Bench", "ProductVersion=1.0", "",
             "[SETUP_INFO]", "EnableUninstaller=Yes", "AddRemoveProgramsDescription=Payload Bench",
             "SetupType=1", "ForceRestart=No", "DefaultInstallationPath=%ProgramFiles%\\Bench\\Payload",
             "DefaultShortcutFolderName=Payload Bench", "TestReinstall=No", "TextLogFileFormat=No",
             "DefaultSetupLanguage=English", "SetupLanguages=English", "",
             "[SYSTEM_REQUIREMENTS]", "AnyWindows=Yes", "",
             "[DIALOGS]", "SplashWindow=No", "SetupWindow=No", "LanguageDialog=No", "WelcomeDialog=No",
             "LicenseDialog=No", "ReadmeDialog=No", "UserInfoDialog=No", "TargetDirectoryDialog=No",
             "ProgramGroupDialog=No", "StartDialog=No", "FinishDialog=No", "",
             "[APPLICATION_FOLDERS]", "%AppDir%", "", "[APPLICATION_FILES]"]
    for n, name in enumerate(names):
        lines.append("%d,%s,%%AppDir%%\\%s,0,0" % (n + 1, name.replace("/", "\\"), name.replace("/", "\\")))
    lines.append("%d,uninstall.exe,%%AppDir%%\\uninstall.exe,0,0" % (len(names) + 1))
    for section in ("SHARED_FOLDERS", "SHARED_FILES", "SYSTEM_FOLDERS", "SYSTEM_FILES", "REGISTRY_ENTRIES",
                    "FILE_TYPES", "SHORTCUTS", "INI_FILES"):
        lines += ["", "[%s]" % section]
    return "\r\n".join(lines) + "\r\n"


def windows_name(path):
    return scenarios.windows_name(path)


def setup_folder(args, work, label, setup_exe, uninstall_exe, payload, names):
    """A setup folder of `setup_exe` whose setup.zip holds the payload and
    `uninstall_exe`."""
    folder = os.path.join(work, "setup-" + label)
    staging = os.path.join(work, "staging-" + label)
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(folder)
    # The payload is linked, not copied: 50 MiB once is enough.
    shutil.copytree(payload, staging, copy_function=os.link)
    # The programs as a setup for users has them: without debug information.
    for program, copy in ((uninstall_exe, os.path.join(staging, "uninstall.exe")),
                          (setup_exe, os.path.join(folder, "setup.exe"))):
        shutil.copy2(program, copy)
        if args.strip:
            subprocess.run([args.strip, "--strip-all", copy], check=True)
    script = setup_script(names)
    with open(os.path.join(folder, "Setup.ini"), "wb") as stream:
        stream.write(script.encode("latin-1"))
    shutil.copy2(os.path.join(args.languages, "English.dat"), os.path.join(folder, "English.dat"))
    done = subprocess.run([args.wine_run, args.setuppack, "--strict", windows_name(os.path.join(folder, "Setup.ini")),
                           windows_name(staging), windows_name(os.path.join(folder, "setup.zip"))],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        raise scenarios.Failed("setuppack failed:\n" + done.stdout.decode(errors="replace"))
    shutil.rmtree(staging)
    return folder, product_bench.record_count(script)


def timed(prefix, *arguments, cwd=None):
    """Wall seconds, processor seconds (the program's own, user and
    system: on a busy machine the steadier figure) and the exit code."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    wall, code = product_bench.timed(prefix, *arguments, cwd=cwd)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime, code


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for option in ("--wine", "--wineserver", "--suite-prefix", "--setup", "--uninstall", "--setuppack", "--wine-run",
                   "--driver", "--work", "--languages"):
        parser.add_argument(option, required=True)
    parser.add_argument("--other", default=os.environ.get("INSTALLER_BENCH_OTHER"))
    parser.add_argument("--strip", help="the target's strip program")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    args.keep = False
    os.makedirs(args.work, exist_ok=True)
    payload = os.path.join(os.path.abspath(args.work), "payload-%d-%s" % (SEED, PAYLOAD_VERSION))
    if not os.path.isdir(payload):
        shutil.rmtree(payload + ".tmp", ignore_errors=True)
        make_payload(payload + ".tmp")
        os.replace(payload + ".tmp", payload)
    names = sorted(os.path.relpath(os.path.join(top, name), payload).replace(os.sep, "/")
                   for top, _, files in os.walk(payload) for name in files)
    names.sort(key=lambda name: name.split("/")[1])  # record order: by number
    size = sum(os.path.getsize(os.path.join(payload, name)) for name in names)

    variants = [("this", args.setup, args.uninstall)]
    if args.other:
        variants.append(("other", os.path.join(args.other, "setup.exe"), os.path.join(args.other, "uninstall.exe")))
    prefix = scenarios.Prefix(args, "bench")
    try:
        subprocess.run([args.wineserver, "-p"], env=prefix.env, check=True)
        prefix.run("cmd", "/c", "exit")
        work = os.path.dirname(prefix.root)
        folders = {}
        for label, setup_exe, uninstall_exe in variants:
            folders[label] = setup_folder(args, work, label, setup_exe, uninstall_exe, payload, names)
        app_dir = prefix.drive(APP_DIR)
        uninstaller = APP_DIR + "\\uninstall.exe"
        starts, start_cpu = [], []
        installs = {label: [] for label, _, _ in variants}
        install_cpu = {label: [] for label, _, _ in variants}
        removals = {label: [] for label, _, _ in variants}
        print(f"Setup of {len(names)} files, {size / MiB:.1f} MiB in {FOLDERS} folders, under Wine "
              f"(warm server, {args.runs} runs each); {load()} at the start")
        for turn in range(args.runs):
            # The two builds take turns at going first: the first of a turn
            # was seen to come out slower than the second for the same
            # program, by about 0.15 ms per record.
            for label, _, _ in (variants if turn % 2 == 0 else variants[::-1]):
                wall, cpu, _ = timed(prefix, windows_name(args.driver), "program-starts")
                starts.append(wall)
                start_cpu.append(cpu)
                wall, cpu, code = timed(prefix, "setup.exe", cwd=folders[label][0])
                install_cpu[label].append(cpu)
                if code != 0 or not os.path.isfile(os.path.join(app_dir, "setup.log")):
                    raise scenarios.Failed(f"the express setup ended with {code} and installed nothing")
                installs[label].append(wall)
                started = time.monotonic()
                wall, code = product_bench.timed(prefix, uninstaller, "/s", cwd=args.work)
                if code != 0:
                    raise scenarios.Failed(f"uninstall.exe /s ended with {code}")
                product_bench.wait_gone(app_dir)
                removals[label].append(time.monotonic() - started)
                if os.environ.get("INSTALLER_BENCH_VERBOSE"):
                    print(f"    {label}: Wine's start {starts[-1]:.3f} s, setup {installs[label][-1]:.3f} s, "
                          f"removal {removals[label][-1]:.3f} s")
        wine_start = statistics.median(starts)
        print("  " + product_bench.describe("Wine's start and end of a trivial program", starts) +
              f"; processor {statistics.median(start_cpu):.3f} s")
        for label, setup_exe, _ in variants:
            package, records = folders[label]
            pause = records * product_bench.RECORD_PAUSE_S
            net = statistics.median(installs[label]) - pause - wine_start
            removal = statistics.median(removals[label]) - wine_start
            print(f"  {label} build ({setup_exe}):")
            print("    " + product_bench.describe("express setup, start to exit", installs[label]))
            print(f"      processor time of setup.exe (user and system, median): "
                  f"{statistics.median(install_cpu[label]):.3f} s, less the trivial program's: "
                  f"{statistics.median(install_cpu[label]) - statistics.median(start_cpu):.3f} s")
            print(f"      net (less {records} records x 50 ms = {pause:.2f} s and Wine's start): {net:.3f} s, "
                  f"{1000 * net / records:.2f} ms per record beyond the pause, {size / MiB / max(net, 1e-3):.0f} MiB/s")
            print("    " + product_bench.describe("uninstall.exe /s until its copy removed the folder",
                                                  removals[label]))
            print(f"      removal net (less Wine's start): {removal:.3f} s")
        print(f"  {load()} at the end")
    except scenarios.Failed as failure:
        print(f"installer benchmark: {failure}", file=sys.stderr)
        return 1
    finally:
        prefix.remove()
    return 0


if __name__ == "__main__":
    sys.exit(main())
