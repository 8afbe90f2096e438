#!/usr/bin/env python3
"""Runs the x86-64 and the i686 build of one command-line program on the same
arguments under Wine and compares what they print: the same exit status and
the same JSON document, numbers within a relative tolerance (the two builds'
C runtimes may round pow and the like differently in the last bit), every
other value exactly.

    compare_runs.py --wine-run WINE-RUN.sh --reference PROGRAM64.exe --program PROGRAM32.exe
                    [--cwd FOLDER] [--replace OLD=NEW]... [--expect PATH=JSON]...
                    [--save-reference FILE] -- ARGUMENTS...

--replace rewrites a text in the i686 program's strings before comparing
(a 32-bit program sees other folders than a 64-bit one on 64-bit Windows).
--expect checks a value of the i686 program's document (PATH: keys and list
indexes joined by dots, "#" at the end for a list's length), so that a
scenario keeps covering what it is meant to even if both builds changed.
--save-reference writes the x86-64 program's document, for later scenarios.
Exits 0 when everything agrees, 1 with every difference listed otherwise.
"""
import argparse
import json
import math
import os
import subprocess
import sys

RELATIVE_TOLERANCE = 1e-9  # a float where a double belongs differs by 1e-7
RUN_TIMEOUT_S = 1500       # an emulated start takes minutes on a busy machine; two fit in the test's hour


def run(wine_run, program, arguments, cwd):
    if not os.path.isfile(program):
        sys.exit(f"error: {program} is missing (make test-i686 builds it)")
    try:
        started = subprocess.run([wine_run, program] + arguments, cwd=cwd, capture_output=True,
                                 timeout=RUN_TIMEOUT_S)
    except subprocess.TimeoutExpired:
        sys.exit(f"error: {os.path.basename(program)} did not end within {RUN_TIMEOUT_S} s")
    try:
        document = json.loads(started.stdout.decode("utf-8"))
    except ValueError as error:
        sys.exit(f"error: {os.path.basename(program)} printed no JSON document ({error}), exit status "
                 f"{started.returncode}:\n{started.stdout.decode('utf-8', 'replace')}"
                 f"{started.stderr.decode('utf-8', 'replace')}")
    return started.returncode, document


def replace_texts(value, replacements):
    if isinstance(value, str):
        for old, new in replacements:
            value = value.replace(old, new)
        return value
    if isinstance(value, list):
        return [replace_texts(item, replacements) for item in value]
    if isinstance(value, dict):
        return {key: replace_texts(item, replacements) for key, item in value.items()}
    return value


def compare(expected, actual, path, differences):
    where = path or "(document)"
    numbers = (int, float)
    if (isinstance(expected, float) or isinstance(actual, float)) and not isinstance(expected, bool) \
            and not isinstance(actual, bool):
        if not (isinstance(expected, numbers) and isinstance(actual, numbers)
                and math.isclose(expected, actual, rel_tol=RELATIVE_TOLERANCE, abs_tol=1e-300)):
            differences.append(f"{where}: {actual!r}, x86-64 {expected!r}")
    elif isinstance(expected, dict) and isinstance(actual, dict):
        if list(expected) != list(actual):
            differences.append(f"{where}: keys {list(actual)}, x86-64 {list(expected)}")
        for key in expected:
            if key in actual:
                compare(expected[key], actual[key], f"{path}.{key}" if path else key, differences)
    elif isinstance(expected, list) and isinstance(actual, list):
        if len(expected) != len(actual):
            differences.append(f"{where}: {len(actual)} items, x86-64 {len(expected)}")
        for index, (e, a) in enumerate(zip(expected, actual)):
            compare(e, a, f"{path}.{index}" if path else str(index), differences)
    elif type(expected) is not type(actual) or expected != actual:
        differences.append(f"{where}: {json.dumps(actual)}, x86-64 {json.dumps(expected)}")


def lookup(document, path):
    """The value at a dotted path; a final "#" gives a list's length."""
    value = document
    for part in path.split("."):
        if part == "#":
            value = len(value)
        elif isinstance(value, list):
            value = value[int(part)]
        else:
            value = value[part]
    return value


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--reference", required=True, help="the x86-64 program")
    parser.add_argument("--program", required=True, help="the i686 program")
    parser.add_argument("--cwd", default=None)
    parser.add_argument("--replace", action="append", default=[], metavar="OLD=NEW")
    parser.add_argument("--expect", action="append", default=[], metavar="PATH=JSON")
    parser.add_argument("--save-reference", metavar="FILE")
    parser.add_argument("arguments", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    arguments = args.arguments[1:] if args.arguments[:1] == ["--"] else args.arguments

    reference_status, reference = run(args.wine_run, args.reference, arguments, args.cwd)
    status, document = run(args.wine_run, args.program, arguments, args.cwd)
    replacements = [tuple(r.split("=", 1)) for r in args.replace]

    problems = []
    if status != reference_status:
        problems.append(f"exit status {status}, x86-64 {reference_status}")
    for expectation in args.expect:
        path, wanted = expectation.split("=", 1)
        try:
            got = lookup(document, path)
        except (KeyError, IndexError, TypeError, ValueError):
            got = "(missing)"
        if got != json.loads(wanted):
            problems.append(f"{path}: {json.dumps(got)}, expected {wanted}")
    compare(reference, replace_texts(document, replacements), "", problems)

    if args.save_reference:
        with open(args.save_reference, "w", encoding="utf-8") as out:
            json.dump(reference, out, ensure_ascii=False, indent=2)
    name = os.path.basename(args.program)
    if problems:
        print(f"{name} (i686) differs from the x86-64 build, arguments {arguments}:")
        for problem in problems:
            print("  " + problem)
        return 1
    print(f"{name} (i686) agrees with the x86-64 build: exit status {status}, arguments {arguments}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
