"""Fails when a delay-imported function's import pointer does not start out
pointing into the program's code.  The pointer's first value is the
function's stub, which loads the DLL at the first call; a pointer left 0
(the stub dropped by the linker) makes that first call jump to address 0.

usage: check_delay_imports.py OBJDUMP NM PROGRAM LIST...

Each LIST has one line "dll function" per delay-imported function (the
lists cmake/DelayImports.cmake writes).  PROGRAM is the linked program with
its symbols (the build's, before stripping).
"""
import re
import subprocess
import sys


def sections(objdump, program):
    """({name: (start, size)} of the program's sections, as addresses; the
    size of a pointer in bytes), from the section headers."""
    text = subprocess.run([objdump, "-h", program], capture_output=True, text=True, check=True).stdout
    found = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) >= 4 and parts[0].isdigit():
            found[parts[1]] = (int(parts[3], 16), int(parts[2], 16))
    return found, 8 if "x86-64" in text else 4


def pointer_symbols(nm, program):
    """{function: address} of the program's import pointers (__imp_ symbols)."""
    text = subprocess.run([nm, program], capture_output=True, text=True, check=True).stdout
    found = {}
    for match in re.finditer(r"^([0-9a-fA-F]+) \w __imp__?([A-Za-z0-9_]+?)(?:@\d+)?$", text, re.M):
        found.setdefault(match.group(2), int(match.group(1), 16))
    return found


def read_bytes(objdump, program, address, size):
    text = subprocess.run([objdump, "-s", f"--start-address={address:#x}", f"--stop-address={address + size:#x}",
                           program], capture_output=True, text=True, check=True).stdout
    data = b""
    for line in text.splitlines():
        match = re.match(r"^ ([0-9a-f]+) ((?:[0-9a-f]{2,8} ?){1,4})", line)
        if match:
            data += bytes.fromhex(match.group(2).replace(" ", ""))
    return data[:size]


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    objdump, nm, program, lists = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    functions = []
    for path in lists:
        with open(path) as stream:
            functions += [line.split()[1] for line in stream if line.strip()]
    found, width = sections(objdump, program)
    if ".text" not in found:
        print(f"{program}: no code section found")
        return 1
    code_start, code_size = found[".text"]
    pointers = pointer_symbols(nm, program)
    problems = []
    for function in functions:
        if function not in pointers:
            problems.append(f"{function}: no import pointer in the program")
            continue
        value = int.from_bytes(read_bytes(objdump, program, pointers[function], width), "little")
        if not code_start <= value < code_start + code_size:
            problems.append(f"{function}: its import pointer starts at {value:#x}, not in the code "
                            f"({code_start:#x}-{code_start + code_size:#x}): its first call would crash")
    for problem in problems:
        print(f"{program}: {problem}")
    if not problems:
        print(f"{program}: the {len(functions)} delay-imported functions start at their stubs")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
