"""Makes a delay-import library: the named functions of one DLL, loaded at
their first call instead of at the program's start.

usage: delay_import_lib.py DLLTOOL NM IMPORT_LIBRARY DLL OUT_LIBRARY OUT_LIST OUT_KEEP FUNCTION...

IMPORT_LIBRARY is the toolchain's ordinary import library of the DLL: its
symbols give each function's decorated name on i686 (Name@bytes of
arguments).  A function that library lacks is left out (a macro of the
other architecture, GetWindowLongPtrA on i686); the program then imports it
the ordinary way, which the check of its import table sees.  OUT_LIST gets
one line "dll function" per function, for the import-table check.

OUT_KEEP gets the linker options ("-u STUB") that keep each function's stub
through the linker's removal of unused sections.  The program calls the
functions through their import pointers, which start out pointing into the
stubs; nothing names a stub itself, and on i686 the linker then drops the
stubs and leaves the pointers 0, so the first call would jump to address 0.
"""
import os
import re
import subprocess
import sys


def main():
    if len(sys.argv) < 9:
        sys.exit(__doc__)
    dlltool, nm, import_library, dll, out_library, out_list, out_keep = sys.argv[1:8]
    functions = sys.argv[8:]
    symbols = subprocess.run([nm, import_library], capture_output=True, text=True, check=True).stdout
    names = set(re.findall(r" I __imp__?([A-Za-z0-9_]+(?:@\d+)?)$", symbols, re.M))
    exports, listed, decorated = [], [], False
    for function in functions:
        match = next((n for n in names if n == function or n.startswith(function + "@")), None)
        if match is None:
            continue
        decorated = decorated or "@" in match
        exports.append(match)
        listed.append(function)
    base = os.path.splitext(out_library)[0]
    with open(base + ".def", "w") as stream:
        stream.write(f"LIBRARY {dll}\nEXPORTS\n" + "".join(name + "\n" for name in exports))
    command = [dlltool, "-d", base + ".def", "-y", out_library]
    if decorated:
        command.insert(1, "-k")  # the DLL's own names carry no @bytes
    subprocess.run(command, check=True)
    # The stubs are the code symbols of the library's per-function members
    # (the "s" members; the "h" member holds the shared tail).
    members = subprocess.run([nm, "-A", out_library], capture_output=True, text=True, check=True).stdout
    stubs = re.findall(r"_s\d+\.o:\s*[0-9a-fA-F]+ T (\S+)$", members, re.M)
    if len(stubs) != len(exports):
        sys.exit(f"error: {out_library} has {len(stubs)} stubs for {len(exports)} functions")
    with open(out_keep, "w") as stream:
        stream.write("".join(f"-u {stub}\n" for stub in stubs))
    with open(out_list, "w") as stream:
        stream.write("".join(f"{dll} {function}\n" for function in listed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
