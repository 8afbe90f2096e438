#!/usr/bin/env python3
"""The import check seen to fail: on a program importing what the oldest
systems lack, and on a list it cannot read.

    check_imports_test.py OBJDUMP TABLE PROBE.exe PROGRAM.exe...

The programs are all the list is for; the first of them stands in where
one program will do.
"""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_imports.py")


def run(*arguments):
    result = subprocess.run([sys.executable, CHECK, *arguments], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main():
    objdump, table, probe, programs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    program = programs[0]
    with open(table, encoding="utf-8") as file:
        text = file.read()
    with tempfile.TemporaryDirectory() as folder:
        def table_with(old, new):
            assert old in text, old
            path = os.path.join(folder, f"table{len(os.listdir(folder))}.md")
            with open(path, "w", encoding="utf-8") as file:
                file.write(text.replace(old, new, 1))
            return path

        def delay_list(text):
            path = os.path.join(folder, f"delay{len(os.listdir(folder))}.list")
            with open(path, "w", encoding="utf-8") as file:
                file.write(text)
            return path

        cases = [
            # name, arguments, exit status, lines the output must hold
            ("a program importing what 95 and NT 4 lack", [objdump, table, probe], 1,
             ["USER32.dll GetAncestor is missing on Windows 95 and NT 4",
              "SHELL32.dll SHGetSpecialFolderPathA is missing on Windows 95 and NT 4",
              "KERNEL32.dll GetVolumePathNameA is not in"]),
            ("a function of a later 95-family system",
             [objdump, table_with("| user32.dll | SetForegroundWindow | 95 |", "| user32.dll | SetForegroundWindow | 98 |"),
              program], 1, ["USER32.dll SetForegroundWindow is missing on Windows 95"]),
            ("a function no system of the 95 family has",
             [objdump, table_with("| user32.dll | GetParent | 95 | 3.1 |", "| user32.dll | GetParent | none | 3.1 |"),
              program], 1, ["USER32.dll GetParent is missing on Windows 95"]),
            ("a function the list says is resolved at run time",
             [objdump, table_with("| user32.dll | GetParent | 95 | 3.1 | import |",
                                  "| user32.dll | GetParent | 95 | 3.1 | run time |"), program], 1,
             ["USER32.dll GetParent is to be resolved at run time, not imported"]),
            ("a function of a DLL the list does not have", [objdump, table_with("| version.dll | 95 | 3.1 |", "| version2.dll | 95 | 3.1 |"),
                                              program], 2, ["version.dll is not in the DLL table"]),
            ("a row nothing imports any more",
             ["--every-program", objdump,
              table_with("| ole32.dll | CoCreateInstance |", "| ole32.dll | CoCreateInstanceEx |"), *programs], 1,
             ["ole32.dll CoCreateInstanceEx is marked 'import' but no program imports it"]),
            ("a delay import of what 95 and NT 4 lack",
             [objdump, table, delay_list("user32.dll GetAncestor\nuser32.dll GetParent\n")], 1,
             ["user32.dll GetAncestor is missing on Windows 95 and NT 4"]),
            ("a system no family has", [objdump, table_with("| 95 | 3.1 | import | win32 |", "| 95 | 3.2 | import | win32 |"),
                                        program], 2, ["'3.2' is no system of its family"]),
        ]
        failures = 0
        for name, arguments, status, expected in cases:
            got_status, output = run(*arguments)
            missing = [line for line in expected if line not in output]
            if got_status != status or missing:
                failures += 1
                print(f"FAILED: {name}: exit {got_status} (expected {status}); missing {missing}\n{output}")
            else:
                print(f"ok: {name}")
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
