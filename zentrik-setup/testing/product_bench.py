#!/usr/bin/env python3
"""Installing and removing Zentrik's packaged setup under Wine: a benchmark
that prints figures and judges nothing.

In a throwaway copy of the test prefix, with its Wine server kept running
(warm), it times in turns:
  - a trivial program's run (Wine's own start and end);
  - the express setup (no pages but the process page) of the package,
    start to exit; the wall time less the mandated 50 ms pause per record of
    the action sections, less Wine's start, is the setup's own time;
  - `uninstall.exe /s` started from the installation folder: until it
    returns, and until its copy has removed the folder too; less Wine's start.

    product_bench.py --wine W --wineserver S --suite-prefix P --package DIR
                     --driver EXE --work DIR [--runs N]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import product_scenarios as scenarios  # noqa: E402

RECORD_PAUSE_S = 0.05
ACTION_SECTIONS = ["APPLICATION_FOLDERS", "APPLICATION_FILES", "SHARED_FOLDERS", "SHARED_FILES", "SYSTEM_FOLDERS",
                   "SYSTEM_FILES", "REGISTRY_ENTRIES", "FILE_TYPES", "SHORTCUTS", "INI_FILES"]


def record_count(script):
    """Records of the action sections, as the installer counts them: the
    non-blank lines below a section's header up to the next header."""
    lines = script.split("\r\n")
    count = 0
    for section in ACTION_SECTIONS:
        if "[" + section + "]" not in lines:
            continue
        for line in lines[lines.index("[" + section + "]") + 1:]:
            if line.startswith("["):
                break
            if line.strip():
                count += 1
    return count


def express_package(args, work):
    """The package with SetupType=1: the installation without pages."""
    folder = os.path.join(work, "express-package")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(args.package, folder)
    path = os.path.join(folder, "Setup.ini")
    with open(path, "rb") as stream:
        script = stream.read().decode("latin-1")
    if "SetupType=0\r\n" not in script:
        raise scenarios.Failed("Setup.ini has no SetupType=0 to turn into express")
    with open(path, "wb") as stream:
        stream.write(script.replace("SetupType=0\r\n", "SetupType=1\r\n").encode("latin-1"))
    return folder, record_count(script)


def timed(prefix, *arguments, cwd=None, limit_s=240):
    """Wall seconds from the start of a program under Wine to its end, and
    its exit code.  The wait blocks until the end: a wait with a time limit
    polls at doubling intervals up to 50 ms (every 50 ms from about 63 ms
    on), which would round every figure up to the next poll.  The limit is
    kept by a timer that ends the program instead."""
    started = time.monotonic()
    process = subprocess.Popen([prefix.args.wine, *arguments], env=prefix.env, cwd=cwd, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    overdue = threading.Event()

    def end_overdue():
        overdue.set()
        process.kill()

    watchdog = threading.Timer(limit_s, end_overdue)
    watchdog.start()
    try:
        code = process.wait()
    finally:
        watchdog.cancel()
    elapsed = time.monotonic() - started
    if overdue.is_set():
        raise subprocess.TimeoutExpired(process.args, limit_s)
    return elapsed, code


def wait_gone(path, deadline_s=120):
    """Waits for `path` to go, looking every millisecond: a coarser look
    would add up to its interval to a removal's time."""
    end = time.monotonic() + deadline_s
    while os.path.exists(path):
        if time.monotonic() > end:
            raise scenarios.Failed(f"{path} is still there")
        time.sleep(0.001)


def describe(label, values):
    return f"{label}: median {statistics.median(values):.3f} s (min {min(values):.3f}, max {max(values):.3f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for option in ("--wine", "--wineserver", "--suite-prefix", "--package", "--driver", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    args.keep = False
    prefix = scenarios.Prefix(args, "bench")
    try:
        subprocess.run([args.wineserver, "-p"], env=prefix.env, check=True)
        prefix.run("cmd", "/c", "exit")
        package, records = express_package(args, os.path.dirname(prefix.root))
        app_dir = prefix.drive(scenarios.APP_DIR)
        uninstaller = scenarios.APP_DIR + "\\uninstall.exe"
        starts, installs, returns, removals = [], [], [], []
        for _ in range(args.runs):
            wall, _ = timed(prefix, scenarios.windows_name(args.driver), "program-starts")
            starts.append(wall)
            wall, code = timed(prefix, "setup.exe", cwd=package)
            if code != 0 or not os.path.isfile(os.path.join(app_dir, "setup.log")):
                raise scenarios.Failed(f"the express setup ended with {code} and installed nothing")
            installs.append(wall)
            started = time.monotonic()
            wall, code = timed(prefix, uninstaller, "/s", cwd=args.work)
            if code != 0:
                raise scenarios.Failed(f"uninstall.exe /s ended with {code}")
            returns.append(wall)
            wait_gone(app_dir)
            removals.append(time.monotonic() - started)
        wine_start = statistics.median(starts)
        pause = records * RECORD_PAUSE_S
        install = statistics.median(installs)
        print(f"Zentrik's packaged x86-64 setup under Wine (warm server, {args.runs} runs each)")
        print("  " + describe("Wine's start and end of a trivial program", starts))
        print("  " + describe("express setup, start to exit", installs))
        print(f"    less {records} records x 50 ms ({pause:.2f} s) and Wine's start: "
              f"{install - pause - wine_start:.3f} s of the setup's own")
        print("  " + describe("uninstall.exe /s, start to return", returns))
        print(f"    less Wine's start: {statistics.median(returns) - wine_start:.3f} s")
        print("  " + describe("uninstall.exe /s, start until its copy removed the folder", removals))
        print(f"    less Wine's start: {statistics.median(removals) - wine_start:.3f} s")
    except scenarios.Failed as failure:
        print(f"product benchmark: {failure}", file=sys.stderr)
        return 1
    finally:
        prefix.remove()
    return 0


if __name__ == "__main__":
    sys.exit(main())
