#!/usr/bin/env python3
"""The extraction benchmark: the installer's archive reader against unzip.

Makes (once) a deterministic archive of 200 files of mixed compressibility,
about 50 MiB, then extracts every entry to real files, in turns: `unzip -o
-qq`, our native archive_bench, and our Windows archive_bench.exe under Wine.
Prints the throughputs (uncompressed MiB written per second, median of the
runs) and the ratios measured in this one run.

    run_bench.py --work FOLDER --native PROGRAM [--windows PROGRAM.exe --wine-run WINE-RUN.sh] [--runs N]

Each command is timed as a whole process, by the wall clock and by the
processor time it and its children used; our programs also report the wall
time of the extraction inside the process (under Wine the process start
costs a fixed few tenths of a second that has nothing to do with
extraction).
"""
import argparse
import filecmp
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import time
import zipfile

FILES = 200
MiB = 1 << 20


def make_archive(path):
    """200 files in three kinds, in turn: random bytes (do not deflate),
    text of words (deflate about 4:1) and bytes of a 16-letter alphabet
    (about 2:1); sizes from 64 KiB to about 760 KiB."""
    rng = random.Random(20240611)
    words = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))) for _ in range(256)]
    words[10] = b"\r\n"
    alphabet = bytes.maketrans(bytes(range(256)), bytes(b"0123456789ABCDEF"[i % 16] for i in range(256)))
    temporary = path + ".tmp"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED) as z:
        for n in range(FILES):
            size = rng.randint(64 * 1024, 760 * 1024)
            kind = ("random", "text", "table")[n % 3]
            if kind == "random":
                data = rng.randbytes(size)
            elif kind == "text":
                data = b" ".join(words[b] for b in rng.randbytes(size // 5))[:size]
            else:
                data = rng.randbytes(size).translate(alphabet)
            info = zipfile.ZipInfo("folder%d/%03d_%s.dat" % (n % 4, n, kind), (2004, 7, 16, 12, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    os.replace(temporary, path)


def run(command):
    """Runs a command; returns (wall seconds, processor seconds of it and
    its children, its standard output).  On a shared machine the processor
    time is the steadier figure: the wall time also counts the waits for
    other people's work."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
    if done.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (done.returncode, " ".join(command), done.stderr.decode(errors="replace")))
    return seconds, cpu, done.stdout.decode()


def inner_seconds(output):
    fields = output.split()
    return float(fields[fields.index("seconds") + 1])


def same_trees(a, b):
    compared = filecmp.dircmp(a, b)
    if compared.left_only or compared.right_only or compared.funny_files:
        return False
    _, mismatch, errors = filecmp.cmpfiles(a, b, compared.common_files, shallow=False)
    return not mismatch and not errors and all(same_trees(os.path.join(a, d), os.path.join(b, d))
                                               for d in compared.common_dirs)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--work", required=True, help="folder for the archive and the extracted files")
    parser.add_argument("--native", required=True, help="the native archive_bench")
    parser.add_argument("--windows", help="the Windows archive_bench.exe")
    parser.add_argument("--wine-run", help="the build's wine-run.sh")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    os.makedirs(args.work, exist_ok=True)
    archive = os.path.abspath(os.path.join(args.work, "bench.zip"))
    if not os.path.exists(archive):
        print("Making the benchmark archive...", flush=True)
        make_archive(archive)
    with zipfile.ZipFile(archive) as z:
        infos = [i for i in z.infolist() if not i.is_dir()]
    total = sum(i.file_size for i in infos)
    print("Archive: %d files, %.1f MiB in the archive, %.1f MiB extracted" %
          (len(infos), os.path.getsize(archive) / MiB, total / MiB))

    out = {name: os.path.abspath(os.path.join(args.work, "out-" + name)) for name in ("unzip", "native", "wine")}
    for folder in out.values():
        shutil.rmtree(folder, ignore_errors=True)
    commands = {
        "unzip": ["unzip", "-o", "-qq", archive, "-d", out["unzip"]],
        "native": [args.native, archive, out["native"]],
    }
    if args.windows:
        def windows_path(p):
            return "Z:" + p.replace("/", "\\")
        commands["wine"] = [args.wine_run, args.windows, windows_path(archive), windows_path(out["wine"])]

    # One warm-up run each (the archive in the page cache, the Wine server
    # up), then the programs in turns, so a drift of the machine's speed
    # touches all alike.
    for name, command in commands.items():
        run(command)
    for name in commands:
        if name != "unzip" and not same_trees(out["unzip"], out[name]):
            sys.exit("%s extracted other files than unzip" % name)
    whole = {name: [] for name in commands}
    cpu = {name: [] for name in commands}
    inner = {name: [] for name in commands if name != "unzip"}
    for _ in range(args.runs):
        for name, command in commands.items():
            seconds, processor, output = run(command)
            whole[name].append(seconds)
            cpu[name].append(processor)
            if name in inner:
                inner[name].append(inner_seconds(output))

    def rate(seconds):
        return total / MiB / seconds

    labels = {"native": "archive_bench (native)", "wine": "archive_bench.exe (Wine)"}
    print("Extraction throughput, MiB/s (median of %d runs; min..max):" % args.runs)
    rows = [("unzip -o -qq, wall", whole["unzip"]), ("unzip -o -qq, processor", cpu["unzip"])]
    for name in inner:
        rows.append((labels[name] + ", wall", whole[name]))
        rows.append((labels[name] + ", processor", cpu[name]))
        rows.append((labels[name] + ", extraction inside the process, wall", inner[name]))
    for label, seconds in rows:
        print("  %-62s %7.1f  (%.1f..%.1f)" % (label, rate(statistics.median(seconds)), rate(max(seconds)),
                                             rate(min(seconds))))
    print("Ratio of throughputs, ours / unzip (median of the runs' ratios; above 1: ours is faster):")
    for name in inner:
        for kind, ours, theirs in (("wall", whole[name], whole["unzip"]), ("processor", cpu[name], cpu["unzip"]),
                                   ("extraction inside the process, wall", inner[name], whole["unzip"])):
            ratios = [t / o for t, o in zip(theirs, ours)]
            print("  %-62s %7.2f" % (labels[name] + ", " + kind, statistics.median(ratios)))
    for folder in out.values():
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
