#!/usr/bin/env python3
"""The installation driver's benchmark: a whole installation run under Wine.

Installs the extraction benchmark's archive (200 files of mixed
compressibility, about 50 MiB; made once by the archive benchmark's
script) with a setup whose APPLICATION_FILES list every entry, plus a few
records of every other section, through driver_bench.exe: the worker on its
thread, real progress bars, the real system.  Prints the wall time less the
mandated 50 ms pause per record, per record (median of the runs).

    run_driver_bench.py --work FOLDER --program driver_bench.exe --wine-run WINE-RUN.sh [--runs N]
"""
import argparse
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import zipfile


def load_archive_bench():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "..", "archive", "bench", "run_bench.py")
    location = importlib.util.spec_from_file_location("run_bench", path)
    module = importlib.util.module_from_spec(location)
    location.loader.exec_module(module)
    return module


def write_setup(folder, entries):
    lines = ["[GENERAL_INFO]", "ProductName=Driver Benchmark", "", "[SETUP_INFO]", "EnableUninstaller=Yes",
             "AddRemoveProgramsDescription=Driver Benchmark", "TextLogFileFormat=No", "",
             "[APPLICATION_FOLDERS]", "%AppDir%", "", "[APPLICATION_FILES]"]
    for n, name in enumerate(entries):
        lines.append("%d,%s,%%AppDir%%\\%s,0,0" % (n + 1, name, name.replace("/", "\\")))
    lines += ["", "[REGISTRY_ENTRIES]", "key,HKCU,Software\\Driver Benchmark",
              "value,HKCU,Software\\Driver Benchmark,AppDir,s,%AppDir%", "",
              "[SHORTCUTS]", "s,%AppDir%\\Shortcut,%AppDir%\\folder0\\000_random.dat", "",
              "[INI_FILES]", "%AppDir%\\bench.ini,Settings,AppDir,%AppDir%", ""]
    with open(os.path.join(folder, "Setup.ini"), "wb") as f:
        f.write("\r\n".join(lines).encode())
    with open(os.path.join(folder, "English.dat"), "wb") as f:
        f.write(b"[PROCESS_DIALOG]\r\nDialog_Title=Installing\r\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--work", required=True)
    parser.add_argument("--program", required=True, help="driver_bench.exe")
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.wine_run = os.path.abspath(args.wine_run)

    archive_bench = load_archive_bench()
    os.makedirs(args.work, exist_ok=True)
    archive = os.path.abspath(os.path.join(args.work, "..", "extraction", "bench.zip"))
    os.makedirs(os.path.dirname(archive), exist_ok=True)
    if not os.path.exists(archive):
        print("Making the benchmark archive...", flush=True)
        archive_bench.make_archive(archive)
    setup = os.path.abspath(os.path.join(args.work, "setup"))
    shutil.rmtree(setup, ignore_errors=True)
    os.makedirs(setup)
    shutil.copyfile(archive, os.path.join(setup, "setup.zip"))
    with zipfile.ZipFile(archive) as z:
        entries = [i.filename for i in z.infolist() if not i.is_dir()]
    write_setup(setup, entries)

    def windows(path):
        return "Z:" + path.replace("/", "\\")

    overheads, walls = [], []
    records = messages = 0
    for run in range(args.runs + 1):  # the first warms up the Wine server
        target = os.path.join(args.work, "installed")
        shutil.rmtree(target, ignore_errors=True)
        done = subprocess.run([args.wine_run, args.program, windows(setup), windows(target)], cwd=setup,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if done.returncode != 0:
            sys.exit("driver_bench failed (%d): %s" % (done.returncode, done.stderr.decode(errors="replace")))
        fields = done.stdout.decode().split()
        values = dict(zip(fields[::2], fields[1::2]))
        if run == 0:
            continue
        records = int(values["records"])
        messages = int(values["progress_messages"])
        walls.append(float(values["seconds"]))
        overheads.append(float(values["overhead_ms_per_record"]))
    subprocess.run([args.wine_run, "reg", "delete", "HKCU\\Software\\Driver Benchmark", "/f"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(os.path.join(args.work, "installed"), ignore_errors=True)
    print("Installation run under Wine: %d records, wall %.2f s (median of %d runs; min %.2f, max %.2f)" %
          (records, statistics.median(walls), len(walls), min(walls), max(walls)))
    print("  mandated pause %.2f s (50 ms per record)" % (records * 0.05))
    print("  messages to the progress controls: %d (%.1f per record)" % (messages, messages / max(records, 1)))
    print("  time beyond the pause per record: %.2f ms (median; min %.2f, max %.2f); goal at most 2 ms" %
          (statistics.median(overheads), min(overheads), max(overheads)))


if __name__ == "__main__":
    main()
