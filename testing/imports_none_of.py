"""Fails when the program's import table names any of the DLLs given: they
must come through delay-import stubs (or at run time), not at the start.

usage: imports_none_of.py OBJDUMP PROGRAM DLL...
"""
import subprocess
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    objdump, program, banned = sys.argv[1], sys.argv[2], {name.lower() for name in sys.argv[3:]}
    text = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    imported = [line.split(":", 1)[1].strip() for line in text.splitlines() if line.strip().startswith("DLL Name:")]
    if not imported:
        print(f"{program}: no import table found")
        return 1
    found = sorted(name for name in imported if name.lower() in banned)
    if found:
        print(f"{program} imports {', '.join(found)} at its start; list the functions it calls from them in its "
              f"delay imports (see cmake/DelayImports.cmake)")
        return 1
    print(f"{program} imports only {', '.join(imported)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
