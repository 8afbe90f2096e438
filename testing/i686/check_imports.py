#!/usr/bin/env python3
"""Checks the i686 programs' imports against the list of what the oldest
systems they are for have (imports.md beside this file): Windows refuses to
start a program whose imports its DLLs cannot satisfy, and Wine has every
function, so only the import tables can tell.

    check_imports.py [--every-program] OBJDUMP TABLE PROGRAM.exe|DELAY.list...

A DELAY.list names a program's delay imports, one "dll function" a line
(cmake/DelayImports.cmake writes them): functions loaded at their first
call, which the program's import table does not show but the systems must
still have.

Fails (exit 1, one line for each problem) on an import that the table does
not list, on one whose oldest system is newer than Windows 95 or NT 4, on
one the table says is resolved at run time or avoided, and on a DLL the
table does not list or whose oldest systems are too new; with
--every-program (the programs given are all the table is for) also on a row
marked `import` that none of them imports.  Exit 2 when the table cannot be
read.
"""
import subprocess
import sys

NINETY_FIVE_FAMILY = ["95", "95 OSR2", "98", "98 SE", "ME"]
NT_FAMILY = ["3.1", "3.5", "3.51", "4", "4 SP3", "4 SP4", "4 SP6", "2000", "XP", "XP SP2", "Vista", "7", "8", "10"]
OLDEST_95 = "95"  # the oldest systems every program is for
OLDEST_NT = "4"
HOW = ("import", "run time", "avoided")


class TableError(Exception):
    pass


def read_system(text, family, where):
    """(position in the family or None for none/unknown, stub, needs the runtime DLL)."""
    value = text.strip()
    runtime = value.endswith("(runtime)")
    if runtime:
        value = value[: -len("(runtime)")].strip()
    stub = family is NINETY_FIVE_FAMILY and value == "95 stub"
    if stub:
        value = "95"
    if value in ("none", "unknown"):
        return None, False, runtime
    if value not in family:
        raise TableError(f"{where}: '{text.strip()}' is no system of its family")
    return family.index(value), stub, runtime


def rows_of(lines, heading, columns):
    """The rows of the Markdown table under `heading`, each a list of cells."""
    rows, inside = [], False
    for number, line in enumerate(lines, 1):
        if line.startswith("## "):
            inside = line[3:].strip() == heading
            continue
        if not inside or not line.startswith("|"):
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if cells[0] in ("DLL", "") or set(cells[0]) <= set("-"):
            continue  # the header and its rule
        if len(cells) != columns or not all(cells):
            raise TableError(f"line {number}: {columns} filled cells expected")
        rows.append((number, cells))
    if not rows:
        raise TableError(f"no table under '## {heading}'")
    return rows


def read_table(path):
    """DLLs and functions: {dll: (95, NT, source)}, {(dll, function): (95, NT, how, source)}."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().splitlines()
    dlls, functions = {}, {}
    for number, (dll, ninety_five, nt, source) in rows_of(lines, "DLLs", 4):
        where = f"line {number}"
        dlls[dll.lower()] = (read_system(ninety_five, NINETY_FIVE_FAMILY, where), read_system(nt, NT_FAMILY, where),
                             source)
    for number, (dll, name, ninety_five, nt, how, source) in rows_of(lines, "Functions", 6):
        where = f"line {number}"
        if how not in HOW:
            raise TableError(f"{where}: how '{how}' is none of {', '.join(HOW)}")
        key = (dll.lower(), name)
        if key in functions:
            raise TableError(f"{where}: {dll} {name} is listed twice")
        if dll.lower() not in dlls:
            raise TableError(f"{where}: {dll} is not in the DLL table")
        functions[key] = (read_system(ninety_five, NINETY_FIVE_FAMILY, where), read_system(nt, NT_FAMILY, where),
                          how, source)
    return dlls, functions


def imports(objdump, program):
    """(DLL, function) pairs of the program's import table, or of a list of
    delay imports."""
    if program.endswith(".list"):
        with open(program, encoding="utf-8") as stream:
            return [tuple(line.split()) for line in stream if len(line.split()) == 2]
    text = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    pairs, dll = [], None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("DLL Name:"):
            dll = line.split(":", 1)[1].strip()
        elif line.startswith(("There is", "PE File", "The Function")):
            dll = None  # the import tables have ended
        elif dll:
            fields = line.split()  # vma, hint, name
            if len(fields) == 3 and all(c in "0123456789abcdef" for c in fields[0]) and fields[1].isdigit():
                pairs.append((dll, fields[2]))
    return pairs


def too_new(ninety_five, nt):
    """Why a DLL or function with these oldest systems fails the oldest supported ones, or None."""
    reasons = []
    if ninety_five[0] is None or ninety_five[0] > NINETY_FIVE_FAMILY.index(OLDEST_95):
        reasons.append("Windows 95")
    if nt[0] is None or nt[0] > NT_FAMILY.index(OLDEST_NT):
        reasons.append("NT 4")
    return " and ".join(reasons) or None


def check(objdump, table, programs, every_program):
    """The problems found, as lines of text."""
    dlls, functions = read_table(table)
    problems, imported = [], set()
    for program in programs:
        found = imports(objdump, program)
        if not found:
            problems.append(f"{program}: no import table found")
        for dll, name in found:
            key = (dll.lower(), name)
            imported.add(key)
            if key[0] not in dlls:
                problems.append(f"{program}: {dll} is not in the DLL table of {table}")
            elif too_new(*dlls[key[0]][:2]):
                problems.append(f"{program}: {dll} is missing on {too_new(*dlls[key[0]][:2])}")
            if key not in functions:
                problems.append(f"{program}: {dll} {name} is not in {table}: add its row, with the oldest "
                                f"systems that have it and where that comes from")
                continue
            ninety_five, nt, how, _ = functions[key]
            reason = too_new(ninety_five, nt)
            if reason:
                problems.append(f"{program}: {dll} {name} is missing on {reason}: resolve it at run time "
                                f"(old-windows/OldWindowsImports.c) or do without it")
            elif how != "import":
                instead = "avoided" if how == "avoided" else "resolved at run time"
                problems.append(f"{program}: {dll} {name} is to be {instead}, not imported")
    for key, (_, _, how, _) in sorted(functions.items()):
        if every_program and how == "import" and key not in imported:
            problems.append(f"{table}: {key[0]} {key[1]} is marked 'import' but no program imports it")
    return problems, len(imported)


def main():
    arguments = sys.argv[1:]
    every_program = arguments[:1] == ["--every-program"]
    if every_program:
        arguments = arguments[1:]
    if len(arguments) < 3:
        sys.exit(__doc__)
    objdump, table, programs = arguments[0], arguments[1], arguments[2:]
    try:
        problems, count = check(objdump, table, programs, every_program)
    except TableError as error:
        print(f"{table}: {error}")
        return 2
    if problems:
        print("Imports the oldest systems cannot satisfy (the program would not start there):")
        for problem in problems:
            print("  " + problem)
        return 1
    print(f"{len(programs)} programs import {count} functions, each listed in {table} as on Windows 95 and NT 4")
    return 0


if __name__ == "__main__":
    sys.exit(main())
